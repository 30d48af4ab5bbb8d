// The default caption of message boxes without a title of their own; the Qt boxes of every kind,
// wide enough for their titles; Qt's own texts in the system's language.
#include "common/dialogs.h"
#include "common/qt_translations.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QTranslator>
#include <gtest/gtest.h>

#include <memory>

TEST(DialogsDefaultTitle, ProgramTitleOnceSetElseDisplayName)
{
    dialogs::setDefaultTitle({});
    EXPECT_EQ(dialogs::defaultTitle(), QGuiApplication::applicationDisplayName());
    dialogs::setDefaultTitle(QStringLiteral("Тест драйвера кассовой техники"));
    EXPECT_EQ(dialogs::defaultTitle(), QStringLiteral("Тест драйвера кассовой техники"));
    dialogs::setDefaultTitle({});
}

namespace {

// What a box of QtDialogs showed: its icon, buttons, default button and whether its title stood
// whole.
struct Shown {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    bool titleWhole = false;
};

} // namespace

TEST(QtDialogs, BoxesHaveTheirButtonsAndStandWideEnoughForTheirTitle)
{
    using Kind = dialogs::MessageKind;
    struct Case {
        Kind kind;
        QMessageBox::Icon icon;
        QMessageBox::StandardButtons buttons;
        QMessageBox::StandardButton defaultButton;
    };
    const Case cases[] = {
        {Kind::QuestionYesNo, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes},
        {Kind::QuestionOkCancel, QMessageBox::Question, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok},
        {Kind::WarningYesNo, QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes},
        {Kind::WarningOkCancel, QMessageBox::Warning, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok},
        {Kind::WarningOkCancelDefaultCancel, QMessageBox::Warning, QMessageBox::Ok | QMessageBox::Cancel,
         QMessageBox::Cancel},
        {Kind::Information, QMessageBox::Information, QMessageBox::Ok, QMessageBox::Ok},
        {Kind::Warning, QMessageBox::Warning, QMessageBox::Ok, QMessageBox::Ok},
        {Kind::Error, QMessageBox::Critical, QMessageBox::Ok, QMessageBox::Ok},
    };
    dialogs::QtDialogs qt;
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.kind));
        auto shown = std::make_shared<Shown>();
        QTimer::singleShot(0, [shown] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            shown->icon = box->icon();
            shown->buttons = box->standardButtons();
            shown->defaultButton = box->standardButton(box->defaultButton());
            shown->titleWhole = box->width() >= dialogs::TitleWidth(box->windowTitle(), box);
            box->defaultButton()->click();
        });
        // A narrow box under a long title: "Вы уверены?" under "Инициализировать таблицы".
        const QString title = QStringLiteral("Инициализировать таблицы");
        const QString text = QStringLiteral("Вы уверены?");
        const bool answer = c.buttons == QMessageBox::Ok ? (qt.message(nullptr, c.kind, title, text), true)
                                                         : qt.question(nullptr, c.kind, title, text);
        EXPECT_EQ(shown->icon, c.icon);
        EXPECT_EQ(shown->buttons, c.buttons);
        EXPECT_EQ(shown->defaultButton, c.defaultButton);
        EXPECT_TRUE(shown->titleWhole);
        if (c.buttons != QMessageBox::Ok) {
            EXPECT_EQ(answer, c.defaultButton == QMessageBox::Yes || c.defaultButton == QMessageBox::Ok);
        }
    }
}

TEST(QtTranslations, QtsOwnTextsSpeakTheSystemsLanguage)
{
    QTranslator* ru = InstallQtTranslations(QLocale(QLocale::Russian, QLocale::Russia));
    ASSERT_NE(ru, nullptr) << "Qt's Russian catalogue (qt6-translations-l10n) is missing";
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Отмена"));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Save"), QStringLiteral("Сохранить"));
    QCoreApplication::removeTranslator(ru);
    delete ru;
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
    // English needs no catalogue.
    EXPECT_EQ(InstallQtTranslations(QLocale(QLocale::English, QLocale::UnitedStates)), nullptr);
}
