#pragma once
// What a technician meets in a field that holds a secret he types: the text masked, an eye action
// on the field (off) that shows it and then hides it again, saying which ("Показать", "Скрыть"),
// and typing at the end of the value appending to it.

#include "common/secret_edit.h"

#include <QAction>
#include <QIcon>
#include <QImage>
#include <QLineEdit>
#include <QStyle>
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

    // The picture of the action, not a magnifier (the style's "contents view" icon).
    const auto picture = [](const QIcon& icon) { return icon.pixmap(16).toImage(); };
    const QImage shows = picture(eye->icon());
    EXPECT_FALSE(shows.isNull());
    EXPECT_NE(shows, picture(e->style()->standardIcon(QStyle::SP_FileDialogContentsView)));
    EXPECT_EQ(eye->toolTip(), QStringLiteral("Показать"));

    eye->trigger();
    EXPECT_EQ(e->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(e->displayText(), value + more);
    EXPECT_EQ(eye->toolTip(), QStringLiteral("Скрыть"));
    EXPECT_NE(picture(eye->icon()), shows);
    eye->trigger();
    EXPECT_EQ(e->echoMode(), QLineEdit::Password);
    EXPECT_NE(e->displayText(), value + more);
    EXPECT_EQ(eye->toolTip(), QStringLiteral("Показать"));
    EXPECT_EQ(picture(eye->icon()), shows);
}

} // namespace testsupport
