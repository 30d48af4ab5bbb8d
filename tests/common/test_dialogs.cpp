// The default caption of message boxes without a title of their own.
#include "common/dialogs.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

TEST(DialogsDefaultTitle, ProgramTitleOnceSetElseDisplayName)
{
    dialogs::setDefaultTitle({});
    EXPECT_EQ(dialogs::defaultTitle(), QGuiApplication::applicationDisplayName());
    dialogs::setDefaultTitle(QStringLiteral("Тест драйвера кассовой техники"));
    EXPECT_EQ(dialogs::defaultTitle(), QStringLiteral("Тест драйвера кассовой техники"));
    dialogs::setDefaultTitle({});
}
