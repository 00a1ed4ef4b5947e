/*
 * Builds calculated values that several datasets' rules share, reading and writing through
 * CalcRow: an upper-case address from its parts, a referral tick mark, and the digit boxes of a
 * date-time on a printed form. Each function writes fields by name, so every dataset using them
 * must declare those fields, or requireField throws.
 */
#include "CalcRules.h"

#include "AbstractDataset.h"

namespace CalcRules {

QString upperAddress(CalcRow &row)
{
    QString address;
    for (QStringView part : {u"NOSTREET", u"BARANGAY", u"CITY"}) {
        if (!row[part].isBlank())
            address += row[part].asString().toUpper() + QStringLiteral(", ");
    }
    if (!row[u"PROVINCE"].isBlank())
        address += row[u"PROVINCE"].asString().toUpper();
    return address;
}

void referralTicks(CalcRow &row)
{
    // Static, so the tick text is built only once.
    static const QString tick = QStringLiteral("P");
    row[row[u"TRANSREASON"].isBlank() ? u"TRANSNO" : u"TRANSYES"] = tick;
}

void dateTimeBoxes(CalcRow &row, const QString &prefix, const QDateTime &value)
{
    const QString date = Values::mdy(value);                // mm/dd/yyyy
    const QString time = Values::mdyTime12(value).mid(11); // hh:mm AM
    const auto digit = [](const QString &text, int position) { return text[position].digitValue(); };
    // Positions index "mm/dd/yyyy" and skip the slashes at 2 and 5. For example, month 03 gives M1
    // = 0 and M2 = 3.
    const std::pair<const char *, int> dateBoxes[] = {{"M1", 0}, {"M2", 1}, {"D1", 3}, {"D2", 4},
                                                      {"Y1", 6}, {"Y2", 7}, {"Y3", 8}, {"Y4", 9}};
    for (const auto &[box, position] : dateBoxes)
        row[prefix + QLatin1StringView(box)] = digit(date, position);
    // Positions index "hh:mm AM" and skip the colon at 2, so "02:15 PM" gives H1 0, H2 2, MIN1 1,
    // MIN2 5.
    const std::pair<const char *, int> timeBoxes[] = {{"H1", 0}, {"H2", 1}, {"MIN1", 3}, {"MIN2", 4}};
    for (const auto &[box, position] : timeBoxes)
        row[prefix + QLatin1StringView(box)] = digit(time, position);
    // Hours 0 to 11 are morning, so noon and later tick PM and fill TIMEPM.
    const bool morning = value.time().hour() < 12;
    row[prefix + (morning ? QStringLiteral("AM") : QStringLiteral("PM"))] = QStringLiteral("P");
    row[prefix + (morning ? QStringLiteral("TIME") : QStringLiteral("TIMEPM"))] = time;
}

} // namespace CalcRules
