#include "tester/pages.h"

#include "common/dialogs.h"
#include "common/errors.h"
#include "driver/kelvane.h"

#include <QPushButton>

#include <algorithm>
#include <exception>
#include <iterator>
#include <optional>
#include <utility>

// ---- TPage ----

TPage::TPage(QWidget* parent) : QWidget(parent), TBaseForm(this) {}

TPage::~TPage() { SetOwner(nullptr); }

void TPage::EnableButtons(bool value)
{
    // The notifier goes first; should its subscriber throw, the buttons still change.
    std::exception_ptr failure;
    try {
        PageNotifier().DoChange(value ? ctStop : ctStart, this);
    } catch (...) {
        failure = std::current_exception();
    }
    EnableControlButtons(this, value, FButton);
    if (failure)
        std::rethrow_exception(failure);
}

void TPage::SetOwner(TPages* list)
{
    if (FOwner)
        FOwner->RemoveItem(this);
    if (list)
        list->InsertItem(this);
}

int TPage::GetIndex() const { return FOwner ? FOwner->GetItemIndex(this) : -1; }

namespace {

void walkButtons(QWidget* control, bool value, QWidget* focused, QPointer<QPushButton>& remembered)
{
    const QObjectList children = control->children();
    for (QObject* child : children) {
        auto* w = qobject_cast<QWidget*>(child);
        if (w && !w->isWindow())
            walkButtons(w, value, focused, remembered);
    }
    QPushButton* button = asPushButton(control);
    if (!button)
        return;
    if (value) {
        button->setEnabled(true);
        // Only a button that can take the focus gets it: a hidden page must not take the
        // focus from the page the user is on.
        if (button == remembered && canTakeFocus(button))
            button->setFocus(Qt::OtherFocusReason);
    } else {
        if (button == focused)
            remembered = button;
        button->setEnabled(false);
    }
}

} // namespace

void EnableControlButtons(QWidget* control, bool value, QPointer<QPushButton>& remembered)
{
    if (!control)
        return;
    // Taken before the walk: disabling the focused button moves the focus on to the next one.
    QWidget* focused = control->window()->focusWidget();
    walkButtons(control, value, focused, remembered);
}

// ---- TPages ----

TPages::~TPages()
{
    while (Count() > 0)
        delete Items(0); // ~TPage takes the page out of the list
}

TPage* TPages::Items(int index) const { return ValidIndex(index) ? (*FList)[static_cast<size_t>(index)] : nullptr; }

int TPages::GetItemIndex(const TPage* page) const
{
    if (!FList)
        return -1;
    const auto it = std::find(FList->begin(), FList->end(), page);
    return it == FList->end() ? -1 : static_cast<int>(it - FList->begin());
}

TPage* TPages::PageByClass(const TPageClass& cls) const
{
    if (FList && cls.isInstance)
        for (TPage* page : *FList)
            if (cls.isInstance(page))
                return page;
    return nullptr;
}

void TPages::InsertItem(TPage* page)
{
    if (!FList)
        FList = std::make_unique<std::vector<TPage*>>();
    FList->push_back(page);
    page->FOwner = this;
}

void TPages::RemoveItem(TPage* page)
{
    page->FOwner = nullptr;
    if (!FList)
        return;
    FList->erase(std::remove(FList->begin(), FList->end(), page), FList->end());
    if (FList->empty())
        FList.reset();
}

// ---- The clock ----

namespace {
SteadyClock& steadyClock()
{
    static SteadyClock clock;
    return clock;
}
} // namespace

void SetSteadyClock(SteadyClock clock) { steadyClock() = std::move(clock); }

std::chrono::steady_clock::time_point SteadyNow()
{
    const SteadyClock& clock = steadyClock();
    return clock ? clock() : std::chrono::steady_clock::now();
}

// ---- Time in dialogs ----

namespace {

// The time the program's dialogs have stood open, on the steady clock: an operation's time
// leaves out the time its user takes to answer a question or to choose a file.
class DialogTime {
public:
    DialogTime()
    {
        dialogs::setOpenListener([this](bool open) {
            const auto now = SteadyNow();
            if (open)
                openSince_ = now;
            else if (openSince_)
                closed_ += now - *std::exchange(openSince_, std::nullopt);
        });
    }

    // The time until `now`, that of a dialog open now included.
    std::chrono::steady_clock::duration until(std::chrono::steady_clock::time_point now) const
    {
        return closed_ + (openSince_ ? now - *openSince_ : std::chrono::steady_clock::duration{});
    }

private:
    std::chrono::steady_clock::duration closed_{};
    std::optional<std::chrono::steady_clock::time_point> openSince_;
};

DialogTime& dialogTime()
{
    static DialogTime time;
    return time;
}

} // namespace

// ---- TPageNotifier ----

void TPageNotifier::DoChange(TChangeType value, const void* owner)
{
    if (value == ctStart) {
        FKept.reset();
        const auto now = SteadyNow();
        FStarts.push_back({owner, kelvane::AnsweredCalls(), kelvane::ExchangedCalls(), std::uncaught_exceptions(), now,
                           dialogTime().until(now)});
    } else {
        const auto own = std::find_if(FStarts.rbegin(), FStarts.rend(),
                                      [owner](const Start& start) { return start.owner == owner; });
        if (own == FStarts.rend()) {
            FDriverCalled = true;
            FExchanged = true;
            FEndsByException = false;
            FElapsed = std::chrono::milliseconds{0};
        } else {
            const Start start = *own;
            FStarts.erase(std::next(own).base());
            FDriverCalled = kelvane::AnsweredCalls() != start.calls;
            FExchanged = kelvane::ExchangedCalls() != start.exchanges;
            FEndsByException = std::uncaught_exceptions() > start.uncaughtCount;
            const auto now = SteadyNow();
            FElapsed = std::chrono::duration_cast<std::chrono::milliseconds>((now - start.time) -
                                                                             (dialogTime().until(now) - start.dialogs));
        }
    }
    if (FOnChange)
        FOnChange(this, value);
}

TPageNotifier& PageNotifier()
{
    static TPageNotifier notifier;
    return notifier;
}
