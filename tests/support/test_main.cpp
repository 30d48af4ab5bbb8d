// Test main: one offscreen Qt application for every test program.
#include "common/dialogs.h"
#include "common/input_gate.h"
#include "common/wheel_routing.h"
#include "platform/emulator/tables_dialog.h"

#include <QApplication>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Where a test shows a message box or a file dialog without answering it (no ScriptedDialogs),
// the test fails instead of hanging on a modal window.
class UnansweredDialogs : public dialogs::Dialogs {
public:
    void message(QWidget*, dialogs::MessageKind, const QString& title, const QString& text) override
    {
        ADD_FAILURE() << "unanswered message box: " << title.toStdString() << ": " << text.toStdString();
    }
    bool question(QWidget*, dialogs::MessageKind, const QString& title, const QString& text) override
    {
        ADD_FAILURE() << "unanswered question: " << title.toStdString() << ": " << text.toStdString();
        return false;
    }
    QString openFileName(QWidget*, const dialogs::FileRequest& r) override { return unanswered(r); }
    QStringList openFileNames(QWidget*, const dialogs::FileRequest& r) override
    {
        unanswered(r);
        return {};
    }
    QString saveFileName(QWidget*, const dialogs::FileRequest& r) override { return unanswered(r); }
    std::optional<QFont> chooseFont(QWidget*, const QFont&) override
    {
        ADD_FAILURE() << "unanswered font dialog";
        return std::nullopt;
    }

private:
    static QString unanswered(const dialogs::FileRequest& r)
    {
        ADD_FAILURE() << "unanswered file dialog: " << r.caption.toStdString();
        return {};
    }
};

} // namespace

int main(int argc, char** argv)
{
    // The offscreen screen is the smallest the programs are made for: 1024 by 768.
    QTemporaryDir screenDir;
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform == "offscreen") {
        const QString config = screenDir.filePath(QStringLiteral("screen.json"));
        QFile file(config);
        if (screenDir.isValid() && file.open(QIODevice::WriteOnly)) {
            file.write(R"({"screens": [{"name": "test", "x": 0, "y": 0, "width": 1024, "height": 768,
                           "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
            file.close();
            qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config));
        } else {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
    }
    QApplication app(argc, argv);
    // The wheel goes where it goes in the programs.
    InstallWheelRouting();
    inputgate::Install();
    // Tests pin the locale; pages format numbers with it.
    QLocale::setDefault(QLocale::c());
    UnansweredDialogs unanswered;
    dialogs::install(&unanswered);
    // The emulated component's table editor likewise: tests that open it answer it.
    emu::setTablesDialogRunner([](emu::TablesDialog&) {
        ADD_FAILURE() << "unanswered table editor of the component";
        return false;
    });
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    dialogs::install(nullptr);
    return result;
}
