#pragma once
// What a technician meets in a field that holds a secret he types: the text masked, an eye action
// on the field (off) that shows it, and typing at the end of the value appending to it.

#include "common/secret_edit.h"

#include <QAction>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace testsupport {

// value: a text the field holds; more: characters typed after it.
inline void expectMaskedSecretField(QLineEdit* e, const QString& value, const QString& more)
{
    SCOPED_TRACE(e->objectName().toStdString());
    EXPECT_EQ(e->echoMode(), QLineEdit::Password);
    auto* eye = e->findChild<QAction*>(QString::fromLatin1(kShowSecretAction));
    ASSERT_NE(eye, nullptr);
    EXPECT_TRUE(e->actions().contains(eye));
    EXPECT_TRUE(eye->isCheckable());
    EXPECT_FALSE(eye->isChecked());

    e->setText(value);
    e->end(false);
    QTest::keyClicks(e, more);
    EXPECT_EQ(e->text(), value + more);

    eye->trigger();
    EXPECT_EQ(e->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(e->displayText(), value + more);
    eye->trigger();
    EXPECT_EQ(e->echoMode(), QLineEdit::Password);
    EXPECT_NE(e->displayText(), value + more);
}

} // namespace testsupport
