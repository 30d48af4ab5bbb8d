#pragma once
// The base of the wizard's pages and the list that owns them.

#include <QByteArray>
#include <QString>
#include <QWidget>

#include <vector>

namespace wizard {

class TParamPages;

class TParamPage : public QWidget {
    Q_OBJECT
public:
    explicit TParamPage(QWidget* parent = nullptr);
    ~TParamPage() override;

    // The main window is closing.
    virtual void CloseEvent() {}
    // Validate, act and name the next page class in the controller, or refuse by raising.
    virtual void Next() {}
    // The user goes back.
    virtual void Prev() {}
    // The user returns to the start.
    virtual void Home() {}
    // Runs each time the main window has made the page the shown one.
    virtual void FormShow() {}

    const QString& caption() const { return caption_; }
    void setCaption(const QString& caption) { caption_ = caption; }

    // Removes the page from its list, if any, and adds it to owner, if not null.
    void SetOwner(TParamPages* owner);
    TParamPages* owner() const { return owner_; }

    // The page to which Back returns; null until Next arrives here.
    TParamPage* PrevPage = nullptr;

private:
    TParamPages* owner_ = nullptr;
    QString caption_;
};

// The class name of a page without its namespace ("TfmFFD").
QByteArray pageClassName(const QMetaObject* meta);

class TParamPages {
public:
    TParamPages() = default;
    ~TParamPages();
    TParamPages(const TParamPages&) = delete;
    TParamPages& operator=(const TParamPages&) = delete;

    int Count() const { return int(list_.size()); }
    TParamPage* GetItem(int index) const { return list_.at(size_t(index)); }
    int IndexOf(const TParamPage* page) const;
    void CloseEvent();
    // The first page that is of the class (name without namespace) or of a descendant.
    TParamPage* PageByClass(const QByteArray& className) const;

private:
    friend class TParamPage;
    std::vector<TParamPage*> list_;
};

} // namespace wizard
