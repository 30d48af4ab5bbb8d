// Start-up cost of the test program, on the offscreen platform:
// - BM_MainWindowStartup: creating the main window with every page that exists, shown, then
//   closing it; and the resident memory once it stands.
// - BM_PageConstruction: what one page adds to the main window's creation: the window with every
//   page less the window with none, divided by the number of pages (manual time, per page).
// - BM_ProcessMainWindow beside BM_ProcessBareWindow (real time): the whole process, from its
//   start to its main window shown and painted to its exit, against a process that shows a bare
//   Qt window of the same size. Both are this program started again in a child mode (see
//   childMain), so they load the same libraries; the child with the main window starts as the
//   test program does.
// - BM_ProcessWidgetsOnly (real time): the floor under BM_ProcessMainWindow. A child builds the
//   main window's widgets again from a copy taken of the standing window: the same Qt classes in
//   the same tree and layouts, with the same texts, list items, tab captions and hidden widgets,
//   but none of the program's own code (no settings, no driver, no signals). What the main window
//   costs above this row is the program's; what this row costs above the bare window is Qt's for
//   that many widgets.
#include "common/lang_utils.h"
#include "common/qt_translations.h"
#include "platform/emulator/emulator_control.h"
#include "tester/app/group_table.h"
#include "tester/app/startup.h"
#include "tester/settings_persistence.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDataStream>
#include <QDateEdit>
#include <QDialog>
#include <QFile>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <QPointer>
#include <QProcess>
#include <QSize>
#include <QTemporaryDir>
#include <QTextStream>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace {

// Resident set size of this process in KiB, from /proc (0 where there is none).
double residentKiB()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble();
    return 0;
}

// A settings file, a language folder and the emulated register of a benchmark's own.
struct Environment {
    QTemporaryDir dir;
    settings::ScopedParamsFile params{dir.filePath(QStringLiteral("params.ini"))};
    Environment()
    {
        resetGlobalLanguageStore(dir.path());
        emu::EmulatorControl::reset();
        emu::EmulatorControl::install();
    }
    ~Environment() { resetGlobalLanguageStore(); }
};

void BM_MainWindowStartup(benchmark::State& state)
{
    Environment env;
    double rss = 0;
    for (auto _ : state) {
        std::unique_ptr<TfmMain> fmMain = CreateApplicationForms();
        fmMain->show();
        QApplication::processEvents();
        state.PauseTiming();
        rss = residentKiB();
        state.ResumeTiming();
        fmMain.reset();
    }
    state.counters["rss_kib"] = rss;
}
BENCHMARK(BM_MainWindowStartup)->Unit(benchmark::kMillisecond);

void BM_PageConstruction(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    Environment env;
    const TPageGroupTable none = GroupTable([](const TGroupLine&) { return false; });
    const TPageGroupTable all = GroupTable();
    const auto pages = double(GroupLines().size());
    for (auto _ : state) {
        const auto t0 = Clock::now();
        auto bare = std::make_unique<TfmMain>(none);
        const auto t1 = Clock::now();
        bare.reset();
        const auto t2 = Clock::now();
        auto full = std::make_unique<TfmMain>(all);
        const auto t3 = Clock::now();
        full.reset();
        const std::chrono::duration<double> added = (t3 - t2) - (t1 - t0);
        state.SetIterationTime(added.count() / pages);
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_PageConstruction)->UseManualTime()->Unit(benchmark::kMicrosecond);

// ---- The whole process ----

const char* const kChildMain = "--startup-child-main";
const char* const kChildBare = "--startup-child-bare";
const char* const kChildWidgets = "--startup-child-widgets";

// Quits the application once the widget has been painted (after the paint, so that the whole
// window's painting is counted).
class QuitWhenPainted : public QObject {
public:
    explicit QuitWhenPainted(QWidget* w) { w->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !quitting_) {
            quitting_ = true;
            residentAtPaint = residentKiB();
            QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        }
        return false;
    }

    double residentAtPaint = 0; // KiB

private:
    bool quitting_ = false;
};

int widgetsOnlyChild(const QString& file);

// A child process: the test program's start (its main window shown, painted, then closed, its
// settings saved) with its settings in `folder`, printing the window's size; or a bare window of
// the given size, shown, painted and closed. Each prints its resident memory when its window
// was painted, on a last line "rss <KiB>".
int childMain(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.value(1) == QLatin1String(kChildBare)) {
        QWidget window;
        window.resize(args.value(2).toInt(), args.value(3).toInt());
        QuitWhenPainted quit(&window);
        window.show();
        const int code = app.exec();
        QTextStream(stdout) << "rss " << quit.residentAtPaint << Qt::endl;
        return code;
    }
    if (args.value(1) == QLatin1String(kChildWidgets))
        return widgetsOnlyChild(args.value(2));
    settings::ScopedParamsFile params(args.value(2) + QStringLiteral("/params.ini"));
    resetGlobalLanguageStore(args.value(2));
    InstallQtTranslations();
    emu::EmulatorControl::install();
    std::unique_ptr<TfmMain> fmMain = CreateApplicationForms();
    QuitWhenPainted quit(fmMain.get());
    fmMain->show();
    const int code = app.exec();
    QTextStream(stdout) << fmMain->width() << ' ' << fmMain->height() << Qt::endl;
    fmMain.reset();
    QTextStream(stdout) << "rss " << quit.residentAtPaint << Qt::endl;
    return code;
}

// Runs this program in a child mode; its standard output, or nothing when it failed.
std::optional<QByteArray> runChild(const QStringList& args)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), args);
    if (!child.waitForFinished(60000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        return std::nullopt;
    return child.readAllStandardOutput();
}

QTemporaryDir& childFolder()
{
    static QTemporaryDir dir;
    return dir;
}

// The main window's size as the child shows it (one run, kept).
QSize mainWindowSize()
{
    static const QSize size = [] {
        const QList<QByteArray> wh = runChild({kChildMain, childFolder().path()}).value_or("").split('\n').value(0).split(' ');
        return wh.size() == 2 ? QSize(wh[0].toInt(), wh[1].toInt()) : QSize();
    }();
    return size;
}

// Times the child; the counter rss_kib is its resident memory when its window was painted, the
// last run's.
void timeChild(benchmark::State& state, const QStringList& args)
{
    std::optional<QByteArray> output;
    for (auto _ : state)
        if (!(output = runChild(args))) {
            state.SkipWithError("the child process failed");
            return;
        }
    for (const QByteArray& line : output.value_or("").split('\n'))
        if (line.startsWith("rss "))
            state.counters["rss_kib"] = line.mid(4).toDouble();
}

// ---- A copy of the main window's widgets, with none of the program's code ----

// Where a widget or a nested layout stands in its layout.
struct LayoutItemCopy {
    int widget = -1; // index among the owner's children, or
    int layout = -1; // index among the layout's nested layouts, or else a spacer of
    QSize spacer;
    int hPolicy = 0, vPolicy = 0;
    int row = 0, column = 0, rowSpan = 1, columnSpan = 1, stretch = 0;
};

struct LayoutCopy {
    char type = 0; // 'V', 'H', 'G' (grid), 'F' (form); 0 for none
    int menuBar = -1; // the menu bar's index among the owner's children
    QList<LayoutItemCopy> items;
    QList<LayoutCopy> nested;
};

struct WidgetCopy {
    QByteArray qtClass;       // the Qt class it is made as
    QStringList texts;        // its text, title, list items, tab captions or menus
    bool hidden = false;      // hidden by the program
    bool window = false;      // a window of its own (the main window or one of its dialogs)
    QSize size;               // a window's size
    QList<WidgetCopy> children;
    LayoutCopy layout;
};

QDataStream& operator<<(QDataStream& s, const LayoutItemCopy& i)
{
    return s << i.widget << i.layout << i.spacer << i.hPolicy << i.vPolicy << i.row << i.column << i.rowSpan
             << i.columnSpan << i.stretch;
}
QDataStream& operator>>(QDataStream& s, LayoutItemCopy& i)
{
    return s >> i.widget >> i.layout >> i.spacer >> i.hPolicy >> i.vPolicy >> i.row >> i.column >> i.rowSpan
           >> i.columnSpan >> i.stretch;
}
QDataStream& operator<<(QDataStream& s, const LayoutCopy& l)
{
    return s << qint8(l.type) << l.menuBar << l.items << l.nested;
}
QDataStream& operator>>(QDataStream& s, LayoutCopy& l)
{
    qint8 type = 0;
    s >> type >> l.menuBar >> l.items >> l.nested;
    l.type = char(type);
    return s;
}
QDataStream& operator<<(QDataStream& s, const WidgetCopy& w)
{
    return s << w.qtClass << w.texts << w.hidden << w.window << w.size << w.children << w.layout;
}
QDataStream& operator>>(QDataStream& s, WidgetCopy& w)
{
    return s >> w.qtClass >> w.texts >> w.hidden >> w.window >> w.size >> w.children >> w.layout;
}

// The Qt classes the copy makes. Containers' children are copied; the others make their own.
const std::map<QByteArray, std::function<QWidget*(QWidget*)>>& qtClasses()
{
    static const std::map<QByteArray, std::function<QWidget*(QWidget*)>> classes = {
        {"QWidget", [](QWidget* p) { return new QWidget(p); }},
        {"QFrame", [](QWidget* p) { return new QFrame(p); }},
        {"QDialog", [](QWidget* p) { return new QDialog(p); }},
        {"QGroupBox", [](QWidget* p) { return new QGroupBox(p); }},
        {"QScrollArea", [](QWidget* p) { return new QScrollArea(p); }},
        {"QTabWidget", [](QWidget* p) { return new QTabWidget(p); }},
        {"QStackedWidget", [](QWidget* p) { return new QStackedWidget(p); }},
        {"QSplitter", [](QWidget* p) { return new QSplitter(p); }},
        {"QLabel", [](QWidget* p) { return new QLabel(p); }},
        {"QPushButton", [](QWidget* p) { return new QPushButton(p); }},
        {"QToolButton", [](QWidget* p) { return new QToolButton(p); }},
        {"QCheckBox", [](QWidget* p) { return new QCheckBox(p); }},
        {"QRadioButton", [](QWidget* p) { return new QRadioButton(p); }},
        {"QLineEdit", [](QWidget* p) { return new QLineEdit(p); }},
        {"QComboBox", [](QWidget* p) { return new QComboBox(p); }},
        {"QSpinBox", [](QWidget* p) { return new QSpinBox(p); }},
        {"QDoubleSpinBox", [](QWidget* p) { return new QDoubleSpinBox(p); }},
        {"QDateEdit", [](QWidget* p) { return new QDateEdit(p); }},
        {"QTimeEdit", [](QWidget* p) { return new QTimeEdit(p); }},
        {"QMenuBar", [](QWidget* p) { return new QMenuBar(p); }},
        {"QPlainTextEdit", [](QWidget* p) { return new QPlainTextEdit(p); }},
        {"QTextEdit", [](QWidget* p) { return new QTextEdit(p); }},
        {"QListWidget", [](QWidget* p) { return new QListWidget(p); }},
        {"QTreeWidget", [](QWidget* p) { return new QTreeWidget(p); }},
        {"QProgressBar", [](QWidget* p) { return new QProgressBar(p); }},
    };
    return classes;
}

bool isPlainContainer(const QByteArray& c) { return c == "QWidget" || c == "QFrame" || c == "QDialog" || c == "QGroupBox"; }

// The first Qt class among the widget's classes; classes the copy does not know are made as a
// bare widget with nothing inside.
QByteArray qtClassOf(const QWidget* w)
{
    for (const QMetaObject* mo = w->metaObject(); mo; mo = mo->superClass()) {
        const QByteArray name = mo->className();
        if (name.startsWith('Q'))
            return qtClasses().count(name) ? name : QByteArray("QWidget:") + name;
    }
    return "QWidget";
}

LayoutCopy copyOf(QLayout* layout, const QList<QWidget*>& children)
{
    LayoutCopy c;
    if (!layout)
        return c;
    auto* grid = qobject_cast<QGridLayout*>(layout);
    auto* form = qobject_cast<QFormLayout*>(layout);
    auto* box = qobject_cast<QBoxLayout*>(layout);
    // Layouts of the program's own classes are made as a row.
    c.type = grid ? 'G' : form ? 'F' : box && (box->direction() == QBoxLayout::TopToBottom || box->direction() == QBoxLayout::BottomToTop) ? 'V' : 'H';
    c.menuBar = int(children.indexOf(layout->menuBar()));
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        LayoutItemCopy ic;
        if (item->widget())
            ic.widget = int(children.indexOf(item->widget()));
        else if (item->layout()) {
            ic.layout = int(c.nested.size());
            c.nested.append(copyOf(item->layout(), children));
        } else if (QSpacerItem* spacer = item->spacerItem()) {
            ic.spacer = spacer->sizeHint();
            ic.hPolicy = spacer->sizePolicy().horizontalPolicy();
            ic.vPolicy = spacer->sizePolicy().verticalPolicy();
        }
        if (grid)
            grid->getItemPosition(i, &ic.row, &ic.column, &ic.rowSpan, &ic.columnSpan);
        else if (form) {
            QFormLayout::ItemRole role;
            form->getItemPosition(i, &ic.row, &role);
            ic.column = int(role);
        } else if (box)
            ic.stretch = box->stretch(i);
        c.items.append(ic);
    }
    return c;
}

// Reads into `read`, or else sets to `write`, the one text a widget shows (a label's, a button's,
// an edit's, a group's title); false for a widget of another class.
bool exchangeText(QWidget* w, QString* read, const QString& write)
{
    const auto exchange = [&](auto* x, auto get, auto set) {
        if (!x)
            return false;
        if (read)
            *read = (x->*get)();
        else
            (x->*set)(write);
        return true;
    };
    return exchange(qobject_cast<QLabel*>(w), &QLabel::text, &QLabel::setText)
        || exchange(qobject_cast<QAbstractButton*>(w), &QAbstractButton::text, &QAbstractButton::setText)
        || exchange(qobject_cast<QLineEdit*>(w), &QLineEdit::text, &QLineEdit::setText)
        || exchange(qobject_cast<QGroupBox*>(w), &QGroupBox::title, &QGroupBox::setTitle)
        || exchange(qobject_cast<QPlainTextEdit*>(w), &QPlainTextEdit::toPlainText, &QPlainTextEdit::setPlainText)
        || exchange(qobject_cast<QTextEdit*>(w), &QTextEdit::toPlainText, &QTextEdit::setPlainText);
}

WidgetCopy copyOf(QWidget* w)
{
    WidgetCopy c;
    c.qtClass = qtClassOf(w);
    c.hidden = w->isHidden() && w->testAttribute(Qt::WA_WState_ExplicitShowHide);
    c.window = w->isWindow();
    c.size = w->size();
    QString text;
    if (exchangeText(w, &text, {}))
        c.texts << text;
    else if (auto* x = qobject_cast<QComboBox*>(w))
        for (int i = 0; i < x->count(); ++i)
            c.texts << x->itemText(i);
    else if (auto* x = qobject_cast<QListWidget*>(w))
        for (int i = 0; i < x->count(); ++i)
            c.texts << x->item(i)->text();
    else if (auto* x = qobject_cast<QTreeWidget*>(w))
        for (int i = 0; i < x->topLevelItemCount(); ++i)
            c.texts << x->topLevelItem(i)->text(0);
    else if (auto* x = qobject_cast<QMenuBar*>(w))
        for (QAction* menu : x->actions()) {
            // A menu's title, then its items' texts, a line each.
            QStringList lines{menu->text()};
            if (menu->menu())
                for (QAction* item : menu->menu()->actions())
                    lines << item->text();
            c.texts << lines.join(QLatin1Char('\n'));
        }
    if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
        for (int i = 0; i < tabs->count(); ++i) {
            c.texts << tabs->tabText(i);
            c.children << copyOf(tabs->widget(i));
        }
    } else if (auto* stack = qobject_cast<QStackedWidget*>(w)) {
        for (int i = 0; i < stack->count(); ++i)
            c.children << copyOf(stack->widget(i));
    } else if (auto* area = qobject_cast<QScrollArea*>(w)) {
        if (area->widget())
            c.children << copyOf(area->widget());
    } else if (auto* splitter = qobject_cast<QSplitter*>(w)) {
        for (int i = 0; i < splitter->count(); ++i)
            c.children << copyOf(splitter->widget(i));
    } else if (isPlainContainer(c.qtClass)) {
        QList<QWidget*> children;
        for (QObject* o : w->children())
            if (auto* child = qobject_cast<QWidget*>(o)) {
                children << child;
                c.children << copyOf(child);
            }
        c.layout = copyOf(w->layout(), children);
    }
    return c;
}

QLayout* build(const LayoutCopy& c, const QList<QWidget*>& children)
{
    auto* grid = c.type == 'G' ? new QGridLayout : nullptr;
    auto* form = c.type == 'F' ? new QFormLayout : nullptr;
    QBoxLayout* box = c.type == 'V' ? static_cast<QBoxLayout*>(new QVBoxLayout)
                      : c.type == 'H' ? static_cast<QBoxLayout*>(new QHBoxLayout)
                                      : nullptr;
    QLayout* const layout = grid ? static_cast<QLayout*>(grid) : form ? static_cast<QLayout*>(form) : box;
    if (!layout)
        return nullptr;
    layout->setMenuBar(children.value(c.menuBar));
    for (const LayoutItemCopy& i : c.items) {
        QWidget* w = i.widget >= 0 ? children.value(i.widget) : nullptr;
        QLayout* nested = i.layout >= 0 ? build(c.nested.value(i.layout), children) : nullptr;
        QSpacerItem* spacer = !w && !nested ? new QSpacerItem(i.spacer.width(), i.spacer.height(), QSizePolicy::Policy(i.hPolicy), QSizePolicy::Policy(i.vPolicy)) : nullptr;
        if (grid) {
            if (w)
                grid->addWidget(w, i.row, i.column, i.rowSpan, i.columnSpan);
            else if (nested)
                grid->addLayout(nested, i.row, i.column, i.rowSpan, i.columnSpan);
            else
                grid->addItem(spacer, i.row, i.column, i.rowSpan, i.columnSpan);
        } else if (form) {
            const auto role = QFormLayout::ItemRole(i.column);
            if (w)
                form->setWidget(i.row, role, w);
            else if (nested)
                form->setLayout(i.row, role, nested);
            else
                form->setItem(i.row, role, spacer);
        } else {
            if (w)
                box->addWidget(w, i.stretch);
            else if (nested)
                box->addLayout(nested, i.stretch);
            else
                box->addSpacerItem(spacer);
        }
    }
    return layout;
}

QWidget* build(const WidgetCopy& c, QWidget* parent)
{
    const auto known = qtClasses().find(c.qtClass);
    QWidget* w = known != qtClasses().end() ? known->second(parent) : new QWidget(parent);
    if (c.window && c.qtClass != "QDialog")
        w->setWindowFlags(Qt::Window);
    exchangeText(w, nullptr, c.texts.value(0));
    if (auto* x = qobject_cast<QComboBox*>(w))
        x->addItems(c.texts);
    else if (auto* x = qobject_cast<QListWidget*>(w))
        x->addItems(c.texts);
    else if (auto* x = qobject_cast<QTreeWidget*>(w))
        for (const QString& t : c.texts)
            new QTreeWidgetItem(x, QStringList{t});
    else if (auto* x = qobject_cast<QMenuBar*>(w))
        for (const QString& t : c.texts) {
            const QStringList lines = t.split(QLatin1Char('\n'));
            QMenu* menu = x->addMenu(lines.first());
            for (const QString& item : lines.mid(1))
                menu->addAction(item);
        }
    if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
        for (int i = 0; i < c.children.size(); ++i)
            tabs->addTab(build(c.children[i], nullptr), c.texts.value(i));
    } else if (auto* stack = qobject_cast<QStackedWidget*>(w)) {
        for (const WidgetCopy& child : c.children)
            stack->addWidget(build(child, nullptr));
    } else if (auto* area = qobject_cast<QScrollArea*>(w)) {
        area->setWidgetResizable(true);
        if (!c.children.isEmpty())
            area->setWidget(build(c.children.first(), nullptr));
    } else if (auto* splitter = qobject_cast<QSplitter*>(w)) {
        for (const WidgetCopy& child : c.children)
            splitter->addWidget(build(child, nullptr));
    } else {
        QList<QWidget*> children;
        for (const WidgetCopy& child : c.children)
            children << build(child, w);
        if (QLayout* layout = build(c.layout, children))
            w->setLayout(layout);
    }
    if (c.hidden)
        w->hide();
    return w;
}

// The copy of the standing main window, as the test program first shows it (taken once, kept in
// a file for the child).
QString widgetCopyFile()
{
    static const QString path = [] {
        Environment env;
        std::unique_ptr<TfmMain> fmMain = CreateApplicationForms();
        fmMain->show();
        QApplication::processEvents();
        const WidgetCopy copy = copyOf(fmMain.get());
        fmMain.reset();
        const QString file = childFolder().filePath(QStringLiteral("widgets.dat"));
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly))
            return QString();
        QDataStream out(&f);
        out << copy;
        return file;
    }();
    return path;
}

// The child of BM_ProcessWidgetsOnly: the copy made, shown, painted and freed.
int widgetsOnlyChild(const QString& file)
{
    WidgetCopy copy;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return 1;
    QDataStream in(&f);
    in >> copy;
    std::unique_ptr<QWidget> window(build(copy, nullptr));
    window->resize(copy.size);
    QuitWhenPainted quit(window.get());
    window->show();
    const int code = QApplication::exec();
    window.reset();
    QTextStream(stdout) << "rss " << quit.residentAtPaint << Qt::endl;
    return code;
}

void BM_ProcessMainWindow(benchmark::State& state)
{
    mainWindowSize(); // the settings file exists from now on, as on every start but the first
    timeChild(state, {kChildMain, childFolder().path()});
}
BENCHMARK(BM_ProcessMainWindow)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_ProcessBareWindow(benchmark::State& state)
{
    const QSize size = mainWindowSize();
    if (size.isEmpty()) {
        state.SkipWithError("the main window's size is not known");
        return;
    }
    timeChild(state, {kChildBare, QString::number(size.width()), QString::number(size.height())});
    state.SetLabel(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()).toStdString());
}
BENCHMARK(BM_ProcessBareWindow)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_ProcessWidgetsOnly(benchmark::State& state)
{
    const QString file = widgetCopyFile();
    if (file.isEmpty()) {
        state.SkipWithError("the copy of the main window could not be written");
        return;
    }
    timeChild(state, {kChildWidgets, file});
}
BENCHMARK(BM_ProcessWidgetsOnly)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc > 1 && (std::strcmp(argv[1], kChildMain) == 0 || std::strcmp(argv[1], kChildBare) == 0
                     || std::strcmp(argv[1], kChildWidgets) == 0))
        return childMain(argc, argv);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
