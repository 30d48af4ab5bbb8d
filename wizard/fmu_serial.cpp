/*
 * Free helpers and the TfmEnterSerial page, which sets a serial number that is written to the
 * register only while none is stored. The edit takes a raw scanner line, and Enter or Next cut the
 * third ';'-separated item out of it with ExtractSerial. FormShow reads the stored number and, if
 * one is set, locks the edit and shows it. Next reads the number again and writes the edit's value
 * only while the stored number is still empty or all zeros.
 */
#include "wizard/fmu_serial.h"

#include "common/dialogs.h"
#include "wizard/controller.h"
#include "wizard/page_list.h"
#include "wizard/wizard_driver.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace wizard {

namespace {
// The edit takes a whole scanner line; the serial is cut out of it on Enter or on "Далее".
constexpr int kScannerLineLength = 255;
} // namespace

bool SerialEntered(const QString& serial)
{
    // Example: "" and "000" give false, while "0012" gives true.
    for (const QChar c : serial)
        if (c != QLatin1Char('0'))
            return true;
    return false;
}

QStringList SplitScannerText(const QString& text)
{
    QStringList items;
    const qsizetype n = text.size();
    qsizetype i = 0;
    // Every code up to 0x20, meaning control characters and the space, counts as a blank
    // separator.
    auto isBlank = [](QChar c) { return c.unicode() <= 0x20; };
    while (i < n && isBlank(text[i]))
        ++i;
    if (i >= n)
        return items;
    while (true) {
        QString item;
        // In a quoted part, a doubled quote yields one quote and the first single quote ends the
        // part. Any non-blank text that follows it, up to a blank or ';', joins the same item.
        if (i < n && text[i] == QLatin1Char('"')) {
            ++i;
            while (i < n) {
                if (text[i] == QLatin1Char('"')) {
                    if (i + 1 < n && text[i + 1] == QLatin1Char('"')) {
                        item += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += text[i++];
            }
        }
        while (i < n && !isBlank(text[i]) && text[i] != QLatin1Char(';'))
            item += text[i++];
        items << item;
        while (i < n && isBlank(text[i]))
            ++i;
        if (i >= n)
            break;
        // Example: "a;;b" yields "a", then an empty item read between the two ';', then "b".
        // Blanks split too: "a b" yields "a" and "b".
        if (text[i] == QLatin1Char(';')) {
            ++i;
            while (i < n && isBlank(text[i]))
                ++i;
            if (i >= n) {
                items << QString(); // a ";" at the end leaves an empty last item
                break;
            }
        }
    }
    return items;
}

QString ExtractSerial(const QString& text)
{
    const QStringList items = SplitScannerText(text);
    // Example: "x;y;123;z" gives four items and returns "123". A bare "123" gives one item, and
    // the text is returned unchanged, blanks included.
    return items.size() > 2 ? items[2] : text;
}

bool SerialKeyAllowed(QChar c)
{
    const char16_t u = c.unicode();
    // Allows backspace (8), '-', digits, ';', upper-case Latin letters and every code from 97 to
    // 255, which includes lower-case Latin. The event filter swallows any other typed character.
    return u == 8 || u == '-' || (u >= '0' && u <= '9') || u == ';' || (u >= 'A' && u <= 'Z') || (u >= 97 && u <= 255);
}

TfmEnterSerial::TfmEnterSerial(QWidget* parent) : TParamPage(parent)
{
    setObjectName(QStringLiteral("fmSerial"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(40, 30, 40, 20);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Заводской номер:"), this));
    edtSerial = new QLineEdit(this);
    edtSerial->setObjectName(QStringLiteral("edtSerial"));
    // The limit fits a whole scanner line, not just the serial. FormShow raises it to 32767 when
    // showing a stored number and restores this value otherwise.
    edtSerial->setMaxLength(kScannerLineLength);
    edtSerial->setFixedWidth(240);
    edtSerial->installEventFilter(this);
    row->addWidget(edtSerial);
    row->addStretch(1);
    l->addLayout(row);
    lblSerialEntered = new QLabel(QStringLiteral("Заводской номер уже введен. Нажмите \"Далее\""), this);
    lblSerialEntered->setObjectName(QStringLiteral("lblSerialEntered"));
    lblSerialEntered->hide();
    l->addWidget(lblSerialEntered);
    l->addStretch(1);
}

bool TfmEnterSerial::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != edtSerial || event->type() != QEvent::KeyPress)
        return TParamPage::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // Enter replaces the line with its serial item and consumes the key, so the edit never
    // receives it.
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        edtSerial->setText(ExtractSerial(edtSerial->text()));
        edtSerial->end(false);
        return true;
    }
    if (key->key() == Qt::Key_Backspace || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false; // editing keys and shortcuts (paste is not filtered)
    const QString text = key->text();
    if (text.isEmpty() || text[0].unicode() < 0x20 || text[0].unicode() == 0x7F)
        return false; // keys that type nothing: moving the caret, Delete
    // If any character of the key's text is not allowed, the whole key press is swallowed.
    for (const QChar c : text)
        if (!SerialKeyAllowed(c))
            return true;
    return false;
}

QString TfmEnterSerial::ReadSerial()
{
    // ReadSerialNumber fills the driver's SerialNumber, which is read back after the result check,
    // while the guard is still alive.
    DisconnectGuard disconnect;
    auto& d = WizardDriver();
    CheckResult(d.ReadSerialNumber());
    return d.SerialNumber();
}

void TfmEnterSerial::FormShow()
{
    const QString serial = ReadSerial();
    QPalette p = edtSerial->palette();
    if (SerialEntered(serial)) {
        lblSerialEntered->show();
        edtSerial->setEnabled(false);
        p.setColor(QPalette::Base, p.color(QPalette::Button));
        // 32767 is QLineEdit's default maximum, so a stored number longer than the scanner limit
        // is shown whole.
        edtSerial->setMaxLength(32767);
        edtSerial->setText(serial);
    } else {
        lblSerialEntered->hide();
        edtSerial->setEnabled(true);
        p.setColor(QPalette::Base, QApplication::palette().color(QPalette::Base));
        edtSerial->setMaxLength(kScannerLineLength);
    }
    edtSerial->setPalette(p);
}

void TfmEnterSerial::Next()
{
    // The stored number is read again rather than taken from FormShow. If the register already has
    // a number or the edit is empty, nothing is written and the page still moves on.
    const QString current = ReadSerial();
    if (!SerialEntered(current) && !edtSerial->text().isEmpty()) {
        const QString serial = ExtractSerial(edtSerial->text());
        DisconnectGuard disconnect;
        auto& d = WizardDriver();
        // A third read inside the write's guard means the write happens only if the number is
        // still unset at that moment; otherwise the error shows the stored one.
        CheckResult(d.ReadSerialNumber());
        const QString now = d.SerialNumber();
        if (!SerialEntered(now)) {
            d.setSerialNumber(serial);
            CheckResult(d.SetSerialNumber());
            dialogs::information(QStringLiteral("Заводской номер успешно введен!\r\nПерезагрузите устройство"), this);
        } else {
            dialogs::error(QStringLiteral("Заводской номер уже введен!\r\n") + now, this, QStringLiteral("Внимание"));
        }
    }
    auto& c = Controller();
    // The next page is chosen whether or not anything was written.
    c.NextPageClass = c.X5Mode ? pc::TfmKKTParamsX5 : pc::TfmSelectClientType;
}

} // namespace wizard
