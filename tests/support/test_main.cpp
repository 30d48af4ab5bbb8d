// Test main: one offscreen Qt application for every test program.
#include "common/dialogs.h"

#include <QApplication>
#include <QLocale>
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
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                   : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    // Tests pin the locale; pages format numbers with it.
    QLocale::setDefault(QLocale::c());
    UnansweredDialogs unanswered;
    dialogs::install(&unanswered);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    dialogs::install(nullptr);
    return result;
}
