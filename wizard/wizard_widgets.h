#pragma once
// Small controls shared by the wizard's pages.

#include <QLineEdit>
#include <QListWidget>
#include <QValidator>

#include <cstdint>

class QVBoxLayout;

namespace wizard {

// -1, 0 or 1: the two versions (major, minor, release, build) compared in that order.
int CompareVersion(const uint32_t (&a)[4], const uint32_t (&b)[4]);

// A dotted IPv4 address: four numbers 0-255.
class IpAddressValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;
};

class IpAddressEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit IpAddressEdit(QWidget* parent = nullptr);
};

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
