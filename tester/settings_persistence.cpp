#include "tester/settings_persistence.h"

#include "common/edit_limit.h"
#include "common/kelvane_types.h"
#include "common/safe_save.h"
#include "common/secret_edit.h"
#include "tester/page_helpers.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QHash>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTextEdit>
#include <QWidget>

#include <cmath>
#include <functional>
#include <optional>
#include <utility>

namespace settings {

namespace {

const QString kParamsKey = QStringLiteral("Pennex/A4/Param");

QString& overridePath()
{
    static QString path;
    return path;
}

// The store is an INI file everywhere but in the registry of Windows.
bool storedInFile()
{
#ifdef Q_OS_WIN
    return !overridePath().isEmpty();
#else
    return true;
#endif
}

// Asked of every control on every load and save: each class's answer is looked up once (the
// walks run on the window's thread only).
bool hasItemIndex(const QWidget* w)
{
    static QHash<const QMetaObject*, bool> known;
    const QMetaObject* meta = w->metaObject();
    auto it = known.constFind(meta);
    if (it == known.constEnd())
        it = known.insert(meta, meta->indexOfProperty("itemIndex") >= 0);
    return *it;
}

// A radio group: a container whose items are chosen by index.
bool isRadioGroup(const QWidget* w) { return hasItemIndex(w) && !qobject_cast<const QComboBox*>(w); }

bool insideRadioGroup(const QWidget* w)
{
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (isRadioGroup(p))
            return true;
    return false;
}

bool isTagged(const QWidget* w)
{
    // The tag is set with setProperty: only a widget that has dynamic properties can have it
    // (a property lookup by name searches every declared property of the class first).
    if (w->dynamicPropertyNames().isEmpty())
        return false;
    bool ok = false;
    const int tag = w->property(kTagProperty).toInt(&ok);
    return ok && tag == kNoPersistTag;
}

// Input widgets own inner widgets of their own (the line edit of a spin box or combo box, the
// viewport of a memo) that are no controls of the form.
bool isLeaf(const QWidget* w)
{
    return qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QLineEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
           qobject_cast<const QTextEdit*>(w) || qobject_cast<const QAbstractButton*>(w) || isRadioGroup(w);
}

// The segment a widget adds to the path; empty optional for Qt's own containers.
std::optional<QString> segment(const QWidget* w)
{
    const QString name = w->objectName();
    if (name.startsWith(QLatin1String("qt_")))
        return std::nullopt;
    return name;
}

using Visit = std::function<void(const QString& name, QWidget* w)>;

void walk(const QString& prefix, QWidget* parent, const Visit& visit)
{
    const QObjectList children = parent->children();
    for (QObject* o : children) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->isWindow() || isTagged(w))
            continue;
        const auto seg = segment(w);
        if (!seg) { // Qt's internal container: its children belong to the parent's level
            walk(prefix, w, visit);
            continue;
        }
        const QString name = prefix + QLatin1Char('.') + *seg;
        if (!isLeaf(w))
            walk(name, w, visit);
        visit(name, w);
    }
}

std::optional<int> readInt(const QVariant& v)
{
    if (!v.isValid())
        return std::nullopt;
    bool ok = false;
    const int i = v.toInt(&ok);
    if (!ok)
        return std::nullopt;
    return i;
}

std::optional<double> readDouble(const QVariant& v)
{
    if (!v.isValid())
        return std::nullopt;
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    return d;
}

// A stored OLE date.
std::optional<kelvane::OleDateTime> readDate(const QVariant& v)
{
    const auto d = readDouble(v);
    if (!d || !kelvane::OleDateTime{*d}.inRange())
        return std::nullopt;
    return kelvane::OleDateTime{*d};
}

std::optional<QString> readText(const QVariant& v)
{
    // INI files carry text as a string; a list or a binary value is not a text.
    if (v.typeId() != QMetaType::QString)
        return std::nullopt;
    return v.toString();
}

// The value a control keeps between runs; none for a control that keeps nothing (a read-only
// edit or memo, a secret, an item of a radio group, a kind not stored).
std::optional<QVariant> storedValue(QWidget* w)
{
    if (auto* e = qobject_cast<QDateTimeEdit*>(w))
        return kelvane::OleDateTime::fromDateTime(e->date(), e->time()).days;
    if (auto* s = qobject_cast<QSpinBox*>(w))
        return s->value();
    if (auto* c = qobject_cast<QComboBox*>(w))
        return c->currentIndex();
    if (auto* l = qobject_cast<QLineEdit*>(w)) {
        if (l->isReadOnly() || isSecret(l))
            return std::nullopt;
        return l->text();
    }
    if (auto* m = qobject_cast<QPlainTextEdit*>(w)) {
        if (m->isReadOnly())
            return std::nullopt;
        return memoText(m);
    }
    if (auto* t = qobject_cast<QTextEdit*>(w)) {
        if (t->isReadOnly())
            return std::nullopt;
        return documentText(t->document());
    }
    if (auto* b = qobject_cast<QCheckBox*>(w))
        return b->isChecked() ? 1 : 0;
    if (isRadioGroup(w))
        return w->property("itemIndex").toInt();
    if (auto* r = qobject_cast<QRadioButton*>(w)) {
        if (insideRadioGroup(r))
            return std::nullopt;
        return r->isChecked() ? 1 : 0;
    }
    return std::nullopt;
}

void saveOne(const QString& name, QWidget* w, QSettings& reg)
{
    if (const auto value = storedValue(w))
        reg.setValue(name, *value);
    else if (isSecret(w))
        reg.remove(name); // a secret some earlier run may have left in the file
}

// A stored date and time within the edit's range: a date edit takes its date, a time edit its
// time, each as it stands. Never through a local date-time: one in a daylight-saving gap (in
// Europe/Berlin 31.03.2024 02:30) is no date-time at all, and the value would be lost.
void restoreDateTime(QDateTimeEdit* e, kelvane::OleDateTime value)
{
    const QDate date = value.date();
    const QTime time = value.time();
    const auto at = [](const QDate& d, const QTime& t) { return std::pair(d.toJulianDay(), t.msecsSinceStartOfDay()); };
    if (at(date, time) < at(e->minimumDate(), e->minimumTime()) ||
        at(date, time) > at(e->maximumDate(), e->maximumTime()))
        return;
    const QDateTimeEdit::Sections shown = e->displayedSections();
    const bool showsDate = shown & QDateTimeEdit::DateSections_Mask;
    const bool showsTime = shown & QDateTimeEdit::TimeSections_Mask;
    if (showsDate && showsTime)
        e->setDateTime(QDateTime(date, time, e->timeSpec()));
    else if (showsDate)
        e->setDate(date);
    else
        e->setTime(time);
}

void loadOne(const QString& name, QWidget* w, QSettings& reg)
{
    if (!storedValue(w) || !reg.contains(name))
        return;
    const QVariant v = reg.value(name);
    if (auto* e = qobject_cast<QDateTimeEdit*>(w)) {
        if (const auto d = readDate(v))
            restoreDateTime(e, *d);
    } else if (auto* s = qobject_cast<QSpinBox*>(w)) {
        if (const auto i = readInt(v))
            s->setValue(*i);
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        if (auto i = readInt(v)) {
            if (*i < 0 || *i > c->count() - 1)
                i = 0;
            // A combo box's change handler does not run for a restored index.
            const QSignalBlocker block(c);
            c->setCurrentIndex(*i);
        }
    } else if (auto* l = qobject_cast<QLineEdit*>(w)) {
        if (const auto text = readText(v)) {
            // Whole: a text longer than the edit's typing limit (one the program put there) too.
            if (text->size() > l->maxLength())
                SetEditText(l, *text);
            else
                l->setText(*text);
        }
    } else if (auto* m = qobject_cast<QPlainTextEdit*>(w)) {
        if (const auto text = readText(v))
            m->setPlainText(*text);
    } else if (auto* t = qobject_cast<QTextEdit*>(w)) {
        if (const auto text = readText(v))
            t->setPlainText(*text);
    } else if (auto* b = qobject_cast<QCheckBox*>(w)) {
        if (const auto i = readInt(v))
            b->setChecked(*i != 0);
    } else if (isRadioGroup(w)) {
        if (const auto i = readInt(v))
            w->setProperty("itemIndex", *i);
    } else if (auto* r = qobject_cast<QRadioButton*>(w)) {
        if (const auto i = readInt(v))
            r->setChecked(*i != 0);
    }
}

} // namespace

void setNoPersist(QWidget* w) { w->setProperty(kTagProperty, kNoPersistTag); }

void markSecret(QLineEdit* edit)
{
    edit->setProperty(kSecretProperty, true);
    MaskSecretEdit(edit);
}

bool isSecret(const QWidget* w)
{
    // Only a line edit holds a secret (markSecret takes one); a masked edit holds one whether
    // or not it was marked.
    const auto* l = qobject_cast<const QLineEdit*>(w);
    return l && (l->echoMode() != QLineEdit::Normal || l->property(kSecretProperty).toBool());
}

void SaveControlParams(const QString& prefix, QWidget* parent, QSettings& reg)
{
    walk(prefix, parent, [&reg](const QString& name, QWidget* w) { saveOne(name, w, reg); });
}

void LoadControlParams(const QString& prefix, QWidget* parent, QSettings& reg)
{
    walk(prefix, parent, [&reg](const QString& name, QWidget* w) { loadOne(name, w, reg); });
}

QStringList ControlParamNames(const QString& prefix, QWidget* parent)
{
    QStringList names;
    walk(prefix, parent, [&names](const QString& name, QWidget* w) {
        if (storedValue(w))
            names << name;
    });
    return names;
}

void setParamsFileOverride(const QString& iniPath) { overridePath() = iniPath; }

QString paramsFileOverride() { return overridePath(); }

ScopedParamsFile::ScopedParamsFile(const QString& iniPath) : previous_(overridePath()) { overridePath() = iniPath; }

ScopedParamsFile::~ScopedParamsFile() { overridePath() = previous_; }

std::unique_ptr<QSettings> openParams(OpenMode mode)
{
    std::unique_ptr<QSettings> reg;
    if (!overridePath().isEmpty())
        reg = std::make_unique<QSettings>(overridePath(), QSettings::IniFormat);
    else
        reg = std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Quenvald"),
                                          QStringLiteral("Tests"));
    if (mode == OpenMode::Load) {
        // An unreadable store restores nothing; the forms keep their defaults. A file is set
        // aside once (the user is told), so the save at the end writes a clean one.
        // The settings reader does not always call a damaged file unreadable, so the file's
        // bytes are checked too.
        if (storedInFile() && SetAsideUnreadableIni(reg->fileName(), QStringLiteral("Файл настроек программы")))
            return nullptr;
        if (reg->status() != QSettings::NoError)
            return nullptr;
    } else if (!reg->isWritable()) {
        return nullptr;
    }
    reg->beginGroup(kParamsKey);
    if (mode == OpenMode::Load && reg->childKeys().isEmpty())
        return nullptr; // no key yet: the first run
    return reg;
}

namespace {

LoadTogether*& currentLoad()
{
    static LoadTogether* together = nullptr;
    return together;
}

} // namespace

LoadTogether::LoadTogether() : outer_(currentLoad()) { currentLoad() = this; }

LoadTogether::~LoadTogether() { currentLoad() = outer_; }

void readParams(const std::function<void(QSettings&)>& read)
{
    if (LoadTogether* together = currentLoad()) {
        if (!together->opened_) {
            together->store_ = openParams(OpenMode::Load);
            together->opened_ = true;
        }
        if (together->store_)
            read(*together->store_);
        return;
    }
    if (auto reg = openParams(OpenMode::Load))
        read(*reg);
}

void LoadParams(const QString& prefix, QWidget* window)
{
    readParams([&](QSettings& reg) { LoadControlParams(prefix, window, reg); });
}

void SaveParams(const QString& prefix, QWidget* window)
{
    saveParamsWith([&](QSettings& reg) { SaveControlParams(prefix, window, reg); });
}

namespace {

SaveTogether*& currentTogether()
{
    static SaveTogether* together = nullptr;
    return together;
}

// The change as it goes into the file: on the program's key.
std::function<void(QSettings&)> onKey(const std::function<void(QSettings&)>& change)
{
    return [&change](QSettings& s) {
        s.beginGroup(kParamsKey);
        change(s);
        s.endGroup();
    };
}

} // namespace

void saveParamsWith(const std::function<void(QSettings&)>& change)
{
    if (SaveTogether* together = currentTogether(); together && together->file_) {
        together->file_->apply(onKey(change));
        return;
    }
    auto reg = openParams(OpenMode::Save);
    if (!reg)
        return;
#ifdef Q_OS_WIN
    if (overridePath().isEmpty()) { // the registry, written value by value
        saveInPlace(*reg, change);
        return;
    }
#endif
    const QString file = reg->fileName();
    reg.reset();
    SaveIniFile(file, onKey(change));
}

SaveTogether::SaveTogether() : outer_(currentTogether())
{
    currentTogether() = this;
    auto reg = openParams(OpenMode::Save);
    if (!reg)
        return; // every save finds the store unusable, as it would alone
#ifdef Q_OS_WIN
    if (overridePath().isEmpty())
        return; // the registry
#endif
    file_ = std::make_unique<IniFileSave>(reg->fileName());
}

SaveTogether::~SaveTogether() { currentTogether() = outer_; }

void SaveTogether::commit()
{
    if (currentTogether() == this)
        currentTogether() = outer_;
    if (!file_)
        return;
    const std::unique_ptr<IniFileSave> file = std::move(file_);
    file->commitOrThrow();
}

void saveInPlace(QSettings& opened, const std::function<void(QSettings&)>& change)
{
    // openParams has positioned the store on the key: the values go in right there.
    change(opened);
    opened.sync();
}

std::optional<int> readStoredInt(QSettings& reg, const QString& key, int min, int max)
{
    if (!reg.contains(key))
        return std::nullopt;
    bool ok = false;
    const qlonglong v = reg.value(key).toLongLong(&ok);
    if (!ok || v < min || v > max)
        return std::nullopt;
    return int(v);
}

} // namespace settings
