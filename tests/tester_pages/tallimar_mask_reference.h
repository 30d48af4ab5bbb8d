#pragma once
// The log masking as it was before it worked in single passes, kept to compare the current
// routine with on generated texts.

#include <QByteArray>
#include <QString>

QByteArray ReferenceMaskSecrets(const QByteArray& text);
QString ReferenceMaskSecretsText(const QString& text);
