/*
 * Formats the medicine record's quantities, amounts, timestamps and names, and fills a drug line's
 * display fields from its stored values. Amounts always use English separators. Stamps follow the
 * workstation's current locale and reuse a cached time pattern until that locale changes.
 */
#include "DrugTexts.h"

#include "Field.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace DrugTexts {

double roundQuantity(double quantity)
{
    // nearbyint rounds in the default mode, to nearest with ties to even.
    return std::nearbyint(quantity);
}

QString quantity(double value)
{
    // Fifteen significant digits in 'g' form drop trailing zeros: 2.50 prints as 2.5, and 10.0 as
    // 10.
    return QString::number(value, 'g', 15);
}

QString amount(double value)
{
    static const QLocale english(QLocale::English);
    return english.toString(value, 'f', 2);
}

QString generationStamp(const QDateTime &value)
{
    // Every line of a record is stamped: the time pattern is made once per workstation locale.
    struct TimePattern {
        QLocale locale;
        QString pattern;
    };
    // Starts from the C locale with an empty pattern, so the first call always builds one.
    static TimePattern time{QLocale::c(), {}};
    const QLocale locale;
    if (time.pattern.isEmpty() || time.locale != locale) {
        // Matches a run of t letters (the time-zone part of a format) together with the blanks
        // before it.
        static const QRegularExpression zone(QStringLiteral("\\s*\\bt+\\b"));
        time = {locale, locale.timeFormat(QLocale::LongFormat).remove(zone).trimmed()};
    }
    return locale.toString(value.date(), QLocale::ShortFormat) + u' ' + locale.toString(value.time(), time.pattern);
}

QString cleanName(QString name)
{
    name.replace(u'&', QStringLiteral(" AND "));
    for (const QChar blanked : {u'<', u'"', u'\''})
        name.replace(blanked, u' ');
    return name;
}

void calcLine(CalcRow &row)
{
    const QString quantityAndForm = quantity(row[u"QTY"].asFloat()) + u' ' + row[u"FORMDESCRIPTION"].asString() + QStringLiteral("(s)");
    const QString total = amount(row[u"TOTAL"].asFloat());
    const QString priceAndQuantity = QStringLiteral("(P") + amount(row[u"COST"].asFloat()) + QStringLiteral(" x ") + quantityAndForm + u')';
    row[u"DQTY"] = quantityAndForm;
    // For TOTAL 25, COST 12.5, QTY 2 and form Tablet, this gives Php 25.00 (P12.50 X 2 TABLET(S)).
    row[u"TOTALCOST"] = QStringLiteral("Php ") + (total + u' ' + priceAndQuantity).toUpper();
    row[u"DOSAGEDESC"] = QStringList{quantityAndForm, row[u"DOSAGE"].asString(), row[u"FREQ"].asString(), row[u"ROUTE"].asString()}
                             .join(QStringLiteral(", "))
                             .toUpper();
    row[u"TOTALMEDS"] = QStringLiteral("Php ") + (total + QStringLiteral("\r\n") + priceAndQuantity + u'*').toUpper();
}

} // namespace DrugTexts
