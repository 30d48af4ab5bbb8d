/*
 * Keeps wizard pages in an owning list. A page joins or leaves a TParamPages list through
 * SetOwner, its destructor takes it out, and the list's destructor deletes every page still in it.
 */
#include "wizard/param_page.h"

#include <QMetaObject>

#include <algorithm>

namespace wizard {

TParamPage::TParamPage(QWidget* parent) : QWidget(parent) {}

TParamPage::~TParamPage() { SetOwner(nullptr); }

void TParamPage::SetOwner(TParamPages* owner)
{
    if (owner_) {
        auto& l = owner_->list_;
        // Removing before adding keeps a page in at most one list, and at most once in it.
        l.erase(std::remove(l.begin(), l.end(), this), l.end());
    }
    owner_ = owner;
    if (owner_)
        owner_->list_.push_back(this);
}

QByteArray pageClassName(const QMetaObject* meta)
{
    QByteArray name(meta->className());
    const int sep = name.lastIndexOf("::");
    // For example, wizard::TfmFFD gives TfmFFD.
    return sep >= 0 ? name.mid(sep + 2) : name;
}

TParamPages::~TParamPages()
{
    while (!list_.empty())
        delete list_.front(); // leaves the list in its destructor
}

int TParamPages::IndexOf(const TParamPage* page) const
{
    const auto it = std::find(list_.begin(), list_.end(), page);
    return it == list_.end() ? -1 : int(it - list_.begin());
}

void TParamPages::CloseEvent()
{
    // Works on a copy, so a page that changes the list from its CloseEvent cannot disturb the
    // loop.
    const auto pages = list_;
    for (auto* p : pages)
        p->CloseEvent();
}

TParamPage* TParamPages::PageByClass(const QByteArray& className) const
{
    if (className.isEmpty())
        return nullptr;
    for (auto* p : list_)
        for (const QMetaObject* m = p->metaObject(); m; m = m->superClass())
            if (pageClassName(m) == className)
                return p;
    return nullptr;
}

} // namespace wizard
