#pragma once
// Small controls shared by the wizard's pages.

#include <QLineEdit>
#include <QListWidget>

#include <cstdint>

class QFormLayout;
class QLabel;
class QVBoxLayout;

namespace wizard {

// -1, 0 or 1: the two versions (major, minor, release, build) compared in that order.
int CompareVersion(const uint32_t (&a)[4], const uint32_t (&b)[4]);

// A dotted IPv4 address as the user types it. Every key typed is kept, so the text is always what
// was typed and the page that reads it refuses what is no address (ParseIPv4). Its hint, a line
// the page places under it (addAddressRow), says what an address is (kAddressRule) as soon as the
// typed text can no longer become one; a text the program puts in shows no hint.
class IpAddressEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit IpAddressEdit(QWidget* parent = nullptr);
    QLabel* hint() const { return hint_; }

private:
    void typed(const QString& text);
    void changed(const QString& text);

    QLabel* hint_ = nullptr;
    QString typed_; // the text the user's last edit left
};

// The edit's row in the form, with its caption, and under it the row of its hint.
void addAddressRow(QFormLayout* form, QWidget* caption, IpAddressEdit* edit);

// An edit that takes decimal digits only.
class DigitsEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit DigitsEdit(QWidget* parent = nullptr);
};

// Masked text entry with a toggle to show what was typed.
class MaskedEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit MaskedEdit(QWidget* parent = nullptr);
};

// A masked entry of decimal digits (a numeric password).
class SecretEdit : public MaskedEdit {
    Q_OBJECT
public:
    explicit SecretEdit(QWidget* parent = nullptr);
};

// Sets a label's text colour through its palette.
void setTextColor(QWidget* w, const QColor& color);

// The bold list of choices of a page, centred in a row of the layout; a double click is Next.
QListWidget* makeChoiceList(QWidget* parent, QVBoxLayout* into, int width, int height);

} // namespace wizard
