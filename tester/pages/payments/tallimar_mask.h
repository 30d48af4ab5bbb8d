#pragma once
// Masking of secrets in texts that reach the payment client's log or its messages.

#include <QByteArray>
#include <QString>

// The text with every non-empty value under a key "Password" or "token" (any letter case)
// replaced by "***". The text is read as JSON tokens where it has them: a value of any type
// (string, number, object, array) is masked whole, and a string value is itself searched, so a
// request echoed inside an error text (escaped quotes, JSON in a string in a string) is masked
// too. Text that is no JSON (an error page) is searched the same way, and once more with its
// escaped quotes read as quotes. Everything else is kept as it was.
QByteArray MaskSecrets(const QByteArray& text);
QString MaskSecretsText(const QString& text);

// An address as it may be shown: without user name and password. Where it cannot be read as an
// address, everything from after "//" (or from the start) up to its last "@" is left out.
QString UrlWithoutCredentials(const QString& url);
