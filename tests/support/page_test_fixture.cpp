/*
 * Implements PageTest's set-up and tear-down and the helpers shared by the page tests. SetUp
 * builds each test's surroundings in order: a Russian locale, no driver object, a fresh emulated
 * register, a settings file and a language store in the test's temporary folder, and a stepping
 * clock for long runs; TearDown takes them down again, the window first. The other helpers read
 * what the emulator recorded (its journal of calls, its fiscal archive), find a page in the group
 * table and show it, or script a method so that another operation is queued in the middle of a
 * run.
 */
#include "tests/support/page_test_fixture.h"

#include "common/lang_utils.h"
#include "platform/emulator/emulator_codes.h"
#include "tester/long_run.h"

#include <QApplication>
#include <QCoreApplication>

namespace testsupport {

namespace {

// QObject::receivers is protected; its pointer taken through a class that makes it public
// applies to any QObject.
struct ReceiverCount : QObject {
    using QObject::receivers;
};

} // namespace

QString panelText(int32_t code) { return QStringLiteral("(%1) %2").arg(code).arg(emu::codes::describe(code)); }

int clickedReceivers(const QPushButton* button)
{
    // The using-declaration does not change the member's class, so &ReceiverCount::receivers has
    // type int (QObject::*)(const char*) const and may be applied to any QObject, the button
    // included.
    int (QObject::*receivers)(const char*) const = &ReceiverCount::receivers;
    // SIGNAL gives the signature string that receivers() expects; a result of 0 means a click runs
    // nothing.
    return (button->*receivers)(SIGNAL(clicked(bool)));
}

} // namespace testsupport

void PageTest::SetUp()
{
    ASSERT_TRUE(dir_.isValid());
    previousLocale_ = QLocale();
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    // The driver object is freed before the new emulated register and settings exist, and TearDown
    // frees it again before they go.
    FreeDriver();
    emu_ = std::make_unique<emu::EmulatorScope>();
    params_ = std::make_unique<settings::ScopedParamsFile>(dir_.filePath(QStringLiteral("params.ini")));
    resetGlobalLanguageStore(dir_.path());
    // A long run lets window messages through at every step, whatever the machine's speed: a
    // clock that moves on by the run's pace at each reading.
    LongRun::setClock([now = std::chrono::steady_clock::time_point()]() mutable { return now += LongRun::kPace; });
}

void PageTest::TearDown()
{
    // The window goes first, while the settings file and the register still exist for what it
    // saves on its way out.
    window_.reset();
    LongRun::setClock({});
    FreeDriver();
    params_.reset();
    emu_.reset();
    resetGlobalLanguageStore();
    QLocale::setDefault(previousLocale_);
}

TfmMain* PageTest::openAll()
{
    // openAll shows no single page, so the place left by an earlier open() is cleared.
    place_ = {};
    window_ = std::make_unique<TfmMain>(GroupTable());
    // Cleared after the window is built, so the calls made while the pages were built are not
    // counted.
    emu::EmulatorControl::clearJournal();
    return window_.get();
}

TPage* PageTest::showInWholeProgram(const TPageClass& cls)
{
    TfmMain* w = openAll();
    const TPagePlace at = FindPage(cls.name);
    EXPECT_TRUE(at.found()) << cls.name.toStdString() << " is in no group";
    if (!at.found())
        return nullptr;
    w->show();
    w->ListBox->setCurrentRow(at.group);
    // Picks the group as a click in the list would, then shows the page's tab within it.
    w->ListBoxClick();
    w->GroupPage(at.group)->SetTab(at.tab);
    QApplication::processEvents();
    return w->GroupPage(at.group)->SubPage(at.tab);
}

QScrollArea* PageTest::sheetOf(QWidget* page)
{
    // The walk starts at the parent, so a page that is itself a QScrollArea is not taken.
    for (QWidget* at = page ? page->parentWidget() : nullptr; at; at = at->parentWidget())
        if (auto* sheet = qobject_cast<QScrollArea*>(at))
            return sheet;
    return nullptr;
}

std::shared_ptr<bool> PageTest::otherOperationAfter(kelvane::Method m, std::function<bool(emu::CallContext&)> at,
                                                    std::function<void()> other, emu::Script answer)
{
    auto queued = std::make_shared<bool>(false);
    emu::EmulatorControl::script(m, [queued, at, other, answer](emu::CallContext& ctx) {
        // Only the first call for which at holds queues other; later calls are only answered.
        if (!*queued && at(ctx)) {
            *queued = true;
            // The queued call runs at the next processing of events, that is from inside the long
            // run, not within this call.
            QMetaObject::invokeMethod(qApp, other, Qt::QueuedConnection);
        }
        return answer ? answer(ctx) : ctx.runDefault();
    });
    return queued;
}

QStringList PageTest::press(QPushButton* button, const QPlainTextEdit* memo)
{
    button->click();
    return memoLines(memo);
}

std::optional<kelvane::DriverVariant> PageTest::written(size_t call, kelvane::Prop p)
{
    const auto journal = emu::EmulatorControl::journal();
    // A call index out of range gives no value rather than a failure.
    if (call >= journal.size())
        return std::nullopt;
    return journal[call].written(p);
}

emu::JournalEntry PageTest::lastCall(const char* method)
{
    const auto journal = emu::EmulatorControl::journal();
    // Searched from the end, so the latest call of the method is found.
    for (auto it = journal.rbegin(); it != journal.rend(); ++it)
        if (QLatin1String(it->name()) == QLatin1String(method))
            return *it;
    // The failure is recorded and an empty entry is returned, so the test goes on.
    ADD_FAILURE() << method << " not called";
    return {};
}

void PageTest::presetParam(const QString& name, const QString& value)
{
    const std::unique_ptr<QSettings> reg = settings::openParams(settings::OpenMode::Save);
    ASSERT_TRUE(reg);
    reg->setValue(name, value);
}

emu::FiscalDocument PageTest::lastDocument()
{
    emu::FiscalDocument doc;
    emu::EmulatorControl::withDevice([&doc](emu::EmulatedDevice& d) {
        // With an empty archive the default document comes back; otherwise it is the last entry in
        // the archive's order.
        if (!d.archive().documents().empty())
            doc = d.archive().documents().rbegin()->second;
    });
    return doc;
}

bool PageTest::allEnabled(QWidget* page, const QPushButton* except)
{
    auto buttons = testsupport::pushButtons(page);
    // If except is null, removeAll finds nothing to remove.
    buttons.removeAll(const_cast<QPushButton*>(except));
    return testsupport::enabledCount(buttons) == buttons.size();
}

bool PageTest::allEnabled(QWidget* page, const QList<QPushButton*>& stopButtons)
{
    for (QPushButton* b : testsupport::pushButtons(page))
        if (b->isEnabled() == stopButtons.contains(b))
            return false;
    return true;
}
