#pragma once
// Texts a user may type or load into a kept input that look, in a settings file, like a binary
// value after a comma or an equals sign: the settings writer quotes or escapes each of them, so
// that the file holds no binary value and the text is read back as written.

#include <QStringList>

namespace testsupport {

inline QStringList textsLikeBinaryValues()
{
    return {
        QStringLiteral("10,@Variant(1)"),
        QStringLiteral("г=1,@Variant(2)"),
        QStringLiteral("1, @Variant(1)"),
        QStringLiteral("a ,\t@DateTime(1)"),
        QStringLiteral(" @Variant(1)"),
        QStringLiteral("\"@Variant(1)\""),
        QStringLiteral("\"\",@Variant(1)"),
        QStringLiteral("x\\,@Variant(1)"),
        QStringLiteral("\\x40Variant(1)"),
        QStringLiteral("=@DateTime(1)"),
        QStringLiteral("a;@Variant(1)"),
        QStringLiteral("@Variant(1)"),
        QStringLiteral("строка 1\n10,@Variant(1)\n=@Variant(2)\n"),
    };
}

} // namespace testsupport
