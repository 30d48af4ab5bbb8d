#pragma once
// The page framework of the test program: TPage (the base of every test page), the page list
// TPages, page classes as factories, and the page notifier through which every page tells the
// main window that a driver operation begins or has ended.
//
// Ownership: a TPages list owns the pages it holds and deletes them in its destructor. The Qt
// parent (the page site or a tab sheet) only shows a page. Deleting a page in any way first takes
// it out of its list (~TPage), and deleting it as a widget takes it out of its Qt parent, so every
// page is deleted exactly once whichever goes first: the list or the parent. Keep the list as a
// member of the window that parents the pages: members are destroyed before the QWidget base, so
// the list frees the pages.

#include "common/errors.h"
#include "tester/base_form.h"

#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

class TPages;

class TPage : public QWidget, public TBaseForm {
    Q_OBJECT
public:
    explicit TPage(QWidget* parent = nullptr);
    // Takes the page out of its list. A page that runs a worker thread stops it in its own
    // destructor, first thing: set the page's stop flag, then wait for the thread. The worker
    // stops only on that flag, and it must be gone before the page's controls and the driver
    // object are destroyed.
    ~TPage() override;

    // Signals the page notifier first (ctStart for false, ctStop for true), then disables
    // (false) or enables (true) every push button of the page, whatever its state before.
    void EnableButtons(bool value) override;
    // Called once on every page after all pages exist, before the stored settings are loaded.
    virtual void Initialize() {}
    // Fill the page's controls from the driver.
    virtual void UpdatePage() {}
    // Copy the page's controls into the driver.
    virtual void UpdateObject() {}
    virtual int LoadDefaults() { return 0; }

    // Moves the page into the list (nullptr: out of any list).
    void SetOwner(TPages* list);
    TPages* Owner() const { return FOwner; }
    // The position in the owner's list; -1 while the page is in no list.
    int GetIndex() const;
    int Index() const { return GetIndex(); }

    // Ends the running handler silently (SilentAbort) when the code is not 0: ::Check of
    // common/errors.h.
    static void Check(int resultCode) { ::Check(resultCode); }

    // The button remembered by the last EnableButtons(false) that found one focused.
    QPushButton* rememberedButton() const { return FButton; }

protected:
    QPointer<QPushButton> FButton;
    TPages* FOwner = nullptr;

private:
    friend class TPages;
};

// Depth first over the child widgets (not other windows): every push button is enabled (value
// true) or disabled (false). With false the focused button becomes the remembered one; with
// true the remembered button gets the focus when it is visible and enabled.
void EnableControlButtons(QWidget* control, bool value, QPointer<QPushButton>& remembered);

// A page class: creates a page of the class (pages are made with their parent widget, as
// T(QWidget* parent)) and tells whether a page is of it or of a class derived from it.
struct TPageClass {
    std::function<TPage*(QWidget* parent)> create;
    std::function<bool(const TPage*)> isInstance;
    QString name;

    explicit operator bool() const { return static_cast<bool>(create); }
};

template <class T>
TPageClass pageClass()
{
    static_assert(std::is_base_of_v<TPage, T>);
    TPageClass cls;
    if constexpr (std::is_constructible_v<T, QWidget*>)
        cls.create = [](QWidget* parent) -> TPage* { return new T(parent); };
    cls.isInstance = [](const TPage* page) { return dynamic_cast<const T*>(page) != nullptr; };
    cls.name = QString::fromLatin1(T::staticMetaObject.className());
    return cls;
}

class TPages {
public:
    TPages() = default;
    // Frees the pages still in the list, first to last.
    ~TPages();
    TPages(const TPages&) = delete;
    TPages& operator=(const TPages&) = delete;

    int Count() const { return FList ? static_cast<int>(FList->size()) : 0; }
    TPage* Items(int index) const;
    int GetItemIndex(const TPage* page) const;
    bool ValidIndex(int value) const { return value >= 0 && value < Count(); }
    // True while the list holds pages (the list exists only then).
    bool HasList() const { return static_cast<bool>(FList); }

    // The first page, in list order, of the class or of a class derived from it; nullptr if none.
    template <class T>
    T* PageByClass() const
    {
        if (FList)
            for (TPage* page : *FList)
                if (auto* p = dynamic_cast<T*>(page))
                    return p;
        return nullptr;
    }
    TPage* PageByClass(const TPageClass& cls) const;

    // For TPage::SetOwner only.
    void InsertItem(TPage* page);
    void RemoveItem(TPage* page);

private:
    std::unique_ptr<std::vector<TPage*>> FList;
};

// The steady clock of the operations' times and of the long runs' pace; tests give one of their
// own (an empty one gives back the steady clock).
using SteadyClock = std::function<std::chrono::steady_clock::time_point()>;
void SetSteadyClock(SteadyClock clock);
std::chrono::steady_clock::time_point SteadyNow();

enum TChangeType { ctStart = 0, ctStop = 1 };

class TPageNotifier;
using TPageNotifyEvent = std::function<void(TPageNotifier* sender, TChangeType changeType)>;

// A driver call's answer as the result panel shows it.
struct TCallResult {
    int32_t code = 0;
    QString description;
    QString input;  // ECRInput
    QString output; // ECROutput
};

class TPageNotifier {
public:
    // Calls the subscriber, if any, synchronously. A start forgets a kept result. The owner (the
    // page whose bracket it is) pairs an end with the owner's own latest start: a worker's
    // operation may end in the middle of another page's long run.
    void DoChange(TChangeType value, const void* owner = nullptr);

    // For the subscriber at the end of an operation (ctStop): whether a driver call was answered
    // since the operation's start (an end without a start counts as one), and whether the
    // operation ends by an exception. Operations may nest (another page's operation inside a
    // long run) or overlap (a worker's): each end is measured from its own start.
    bool DriverCalled() const { return FDriverCalled; }
    // Whether a call of the operation exchanged bytes with the device (kelvane::ExchangedCalls()
    // moved since its start): the driver's ECRInput and ECROutput are then the operation's own.
    bool Exchanged() const { return FExchanged; }
    bool EndsByException() const { return FEndsByException; }
    // The time since the operation's own start (SteadyNow), without the time dialogs stood open
    // meanwhile (a question, a file to choose: the user's time); 0 for an end without a start.
    std::chrono::milliseconds Elapsed() const { return FElapsed; }

    // One subscriber: a second assignment replaces the first; an empty function unsubscribes.
    void setOnChange(TPageNotifyEvent handler) { FOnChange = std::move(handler); }
    const TPageNotifyEvent& OnChange() const { return FOnChange; }

    // The answer to show at the end of the operation in progress instead of the driver's last
    // one: for a run whose closing calls (a disconnect) follow the failure that ended it.
    void KeepResult(const TCallResult& result) { FKept = result; }
    // The kept result, if any, forgotten as it is taken.
    std::optional<TCallResult> TakeKeptResult() { return std::exchange(FKept, std::nullopt); }

private:
    struct Start {
        const void* owner;
        uint64_t calls;     // kelvane::AnsweredCalls() at the start
        uint64_t exchanges; // kelvane::ExchangedCalls() at the start
        int uncaughtCount;  // std::uncaught_exceptions() at the start
        std::chrono::steady_clock::time_point time;
        std::chrono::steady_clock::duration dialogs; // the time dialogs stood open until the start
    };

    TPageNotifyEvent FOnChange;
    std::optional<TCallResult> FKept;
    std::vector<Start> FStarts;
    bool FDriverCalled = true;
    bool FExchanged = true;
    bool FEndsByException = false;
    std::chrono::milliseconds FElapsed{0};
};

// The one notifier of the program; created on the first call.
TPageNotifier& PageNotifier();
