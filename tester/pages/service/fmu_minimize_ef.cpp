/*
 * Builds the bit table of the "Минимизация ЭФ" page and hands it to TfmBitMaskPage, together with
 * the caption, the field label, field number 28 and the object-name prefix chkBit; the class adds
 * nothing but this constructor, so all of the page's work comes from the base.
 */
#include "tester/pages/service/fmu_minimize_ef.h"

namespace {

// "Не формировать тег <tag> "<name>"", with the exceptions of bits 0, 5 and 12. The line breaks
// of the hints end their lines in the tooltip.
std::vector<BitBox> table()
{
    // Shared by every caption except those of bits 5 and 12, which are written out in full.
    const QString prefix = QStringLiteral("Не формировать тег ");
    // The hint of bits 0 and 1.
    const QString optionalInForm = QStringLiteral("Необязательный в электронной форме");
    // Each entry is {bit, caption, hint}. Bits 6 to 9 have no entry, and bits 2, 3 and 12 pass an
    // empty hint. Tag 1200 appears twice: bit 4 leaves it out, while bit 12's caption asks for it
    // to be formed.
    return {
        {0, prefix + QStringLiteral("1048  \"Наименование пользователя\""), optionalInForm},
        {1, prefix + QStringLiteral("1018 \"ИНН пользователя\""), optionalInForm},
        {2, prefix + QStringLiteral("1009 \"Адрес расчетов\""), {}},
        {3, prefix + QStringLiteral("1187 \"Место расчетов\""), {}},
        {4, prefix + QStringLiteral("1200 \"Сумма НДС за предмет расчета\""),
         QStringLiteral("Необязательный. Формирование тега блокируется полностью.\n")},
        {5, QStringLiteral("Не формировать автоматически тег 1212 \"Признак предмета расчета\" (только для ФФД 1.05)"),
         QStringLiteral("Необязательный")},
        {10, prefix + QStringLiteral("1199 \"Ставка НДС\""),
         QStringLiteral("Необязательный если ставка “Без НДС”. \nТребуется прошивка 06.06.2021 и новее")},
        {11, prefix + QStringLiteral("1060 \"Адрес сайта ФНС\""),
         QStringLiteral("Необязательный, если не был передан в отчете о регистрации. \nТребуется прошивка C.3 "
                        "08.12.2021 и новее\n")},
        {12, QStringLiteral("Формировать тег 1200 \"Сумма НДС за предмет расчета\""), {}},
    };
}

} // namespace

// The table is built anew for each page that is constructed.
TfmMinimizeEF::TfmMinimizeEF(QWidget* parent)
    : TfmBitMaskPage(parent, "fmMinimizeEF", QStringLiteral("Минимизация ЭФ"), "Значение Т17 П28:", 28,
                     QStringLiteral("chkBit"), table())
{
}
