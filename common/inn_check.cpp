/*
 * Checks a taxpayer number's check digits: a weighted digit sum mod 11 mod 10 must equal the digit
 * after the weighted ones. A 12-digit number checks two, the second weighting the first eleven
 * digits.
 */
#include "common/inn_check.h"

namespace {

// Weighted sum of the first weights.size() digits, mod 11 mod 10; -1 when a digit is not one.
template <size_t N>
int checkDigit(const QString& t, const int (&weights)[N])
{
    int sum = 0;
    for (size_t i = 0; i < N; ++i) {
        const QChar c = t[qsizetype(i)];
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
        sum += (c.unicode() - '0') * weights[i];
    }
    // A sum of 21 gives 21 % 11 = 10, then 10 % 10 = 0, so a remainder of 10 means check digit 0.
    return sum % 11 % 10;
}

int digitAt(const QString& t, qsizetype i)
{
    const QChar c = t[i];
    return c >= QLatin1Char('0') && c <= QLatin1Char('9') ? c.unicode() - '0' : -1;
}

} // namespace

InnCheck ValidINN(const QString& inn)
{
    static const int w10[] = {2, 4, 10, 3, 5, 9, 4, 6, 8};
    static const int w11[] = {7, 2, 4, 10, 3, 5, 9, 4, 6, 8};
    static const int w12[] = {3, 7, 2, 4, 10, 3, 5, 9, 4, 6, 8};
    if (inn.size() == 10) {
        const int c = checkDigit(inn, w10);
        const int d = digitAt(inn, 9);
        if (c < 0 || d < 0)
            return InnCheck::NotDigits;
        return c == d ? InnCheck::Valid : InnCheck::Invalid;
    }
    if (inn.size() == 12) {
        const int c11 = checkDigit(inn, w11);
        const int d11 = digitAt(inn, 10);
        if (c11 < 0 || d11 < 0)
            return InnCheck::NotDigits;
        // The second check is skipped here, so a non-digit in the last place reports Invalid
        // rather than NotDigits.
        if (c11 != d11)
            return InnCheck::Invalid;
        const int c12 = checkDigit(inn, w12);
        const int d12 = digitAt(inn, 11);
        if (c12 < 0 || d12 < 0)
            return InnCheck::NotDigits;
        return c12 == d12 ? InnCheck::Valid : InnCheck::Invalid;
    }
    // An empty text is Invalid too.
    return InnCheck::Invalid;
}
