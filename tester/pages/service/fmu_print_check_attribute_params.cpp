/*
 * Builds the bit table of the "Печать реквизитов" page, bits 0 to 18 of field 12 of table 17, and
 * passes it to TfmBitMaskPage with the caption, the field label and the object-name prefix
 * chkAttribute. The class adds no behaviour of its own.
 */
#include "tester/pages/service/fmu_print_check_attribute_params.h"

namespace {

// Captions that begin with a blank keep it.
std::vector<BitBox> table()
{
    // Three shared hints: mandatory for bits 0 to 2, optional for bits 4, 5, 6, 8, 12 and 13, and
    // ffd12 for bits 9 to 11.
    const QString mandatory = QStringLiteral("Обязательно. Можно отключить, если печатается в шапке в таблице 4");
    const QString optional = QStringLiteral("Не обязателен");
    const QString ffd12 = QStringLiteral("Не обязателен на ФФД 1.05. Обязателен на ФФД 1.2.");
    // Each caption opens with its tag numbers in parentheses. Those of bits 7, 8, 10, 11 and 15
    // begin with a blank. Most bits turn printing off, but bits 14, 16 and 18 turn it on, by their
    // captions. Bits 3 and 14 to 18 have no hint.
    return {
        {0, QStringLiteral("(1048) Наименование пользователя"), mandatory},
        {1, QStringLiteral("(1009) Адрес расчетов"), mandatory},
        {2, QStringLiteral("(1178) Место расчетов"), mandatory},
        {3, QStringLiteral("(1117) Эл. почта отправителя"), {}},
        {4, QStringLiteral("(1008) Тел. или адр. покупателя"), optional},
        {5, QStringLiteral("(1212) Признак предмета расчета"), optional},
        {6, QStringLiteral("(1060) Не печатать сайт ФНС"), optional},
        {7, QStringLiteral(" (1102, 1103, 1104, 1105, 1106, 1107) Не печатать налог на весь чек целиком"),
         QStringLiteral("Обязателен только при продажам юр лицам и ИП. Не обязателен при продаже физ лицам")},
        {8, QStringLiteral(" (1199, 1200) Не печатать ставку и сумму НДС за предмет расчета"), optional},
        {9, QStringLiteral("(1227) Не печатать наименование покупателя"), ffd12},
        {10,
         QStringLiteral(" (1222, 1223, 1005, 1016, 1026, 1044, 1073, 1074, 1075) Не печатать признак и данные агента "
                        "по предмету расчета"),
         ffd12},
        {11, QStringLiteral(" (1224, 1171, 1225, 1226) Не печатать данные и ИНН поставщика"), ffd12},
        {12, QStringLiteral("(1229) Не печатать акциз"), optional},
        {13, QStringLiteral("(1230) Не печатать код страны происхождения"), optional},
        {14, QStringLiteral("(1038, 1042) Печатать номер смены и номер чека в смене"), {}},
        {15, QStringLiteral(" (2106) Не печатать результат проверки КТ"), {}},
        {16, QStringLiteral("(1055) Печатать СНО на 6, 7 и 9 форматах чека"), {}},
        {17, QStringLiteral("(1208) (ФФД 1.2) Не печатать меру количества предмета расчета"), {}},
        {18, QStringLiteral("(1228) (ФФД 1.2) Печатать ИНН покупателя"), {}},
    };
}

} // namespace

// The field label and field number 12 name the same field.
TfmPrintCheckAttributeParams::TfmPrintCheckAttributeParams(QWidget* parent)
    : TfmBitMaskPage(parent, "fmPrintCheckAttributeParams", QStringLiteral("Печать реквизитов"),
                     "Значение Т17 П12:", 12, QStringLiteral("chkAttribute"), table())
{
}
