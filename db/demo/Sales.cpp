/*
 * Writes the pharmacy sales and returns of one admission and reports what the medicine record
 * would count of them. SalesWriter::write maps the condition's doses to pharmacy items. Then, for
 * each day from admission up to a week later, it asks linesOfDay for that day's lines and writes
 * one sale header with its detail rows. Lines that meet the counting rules feed writeReturn, which
 * may write a return near discharge. Every description named here must be stocked, because
 * Pharmacy::item throws otherwise.
 */
#include "Sales.h"

#include "DemoRandom.h"
#include "WallClock.h"

#include <cmath>

namespace {

const int medicineRecordSoa = 4; // the statement-of-account section the medicine record reads
const int saleDaysAtMost = 7;

// Branded items the pharmacy sometimes dispenses in place of the generic one.
const QList<std::pair<QString, QString>> brandedInstead = {
    {"PARACETAMOL 500MG TAB", "PARACETAMOL 500MG TAB (BRANDED)"},
    {"CEFTRIAXONE 1G VIAL", "CEFTRIAXONE 1G VIAL (BRANDED)"},
    {"OMEPRAZOLE 40MG CAP", "OMEPRAZOLE 40MG CAP (BRANDED)"},
};

const QStringList uncodedMedicines = {"LAGUNDI 600MG TAB", "SAMBONG 500MG TAB", "ASCORBIC ACID 500MG TAB",
                                      "MULTIVITAMINS SYRUP 120ML"};

} // namespace

SalesWriter::SalesWriter(QSqlDatabase &db, DemoRandom &random, const Pharmacy &pharmacy, const QDateTime &now)
    : m_random(random), m_pharmacy(pharmacy), m_now(now),
      m_sales(db, QStringLiteral("HIS_SALES"), {"REFID", "CANCELLED", "SALESDATE", "TRANSTYPEID"}),
      m_saleLines(db, QStringLiteral("HIS_SALESDETAIL"),
                  {"HEADERID", "ITEMINVID", "QTY", "PRICE", "AMOUNT", "FREQ", "FREQID", "SOAID", "DESCRIPTION"}),
      m_returns(db, QStringLiteral("HIS_SALESRETURN"), {"REFID", "CANCELLED", "RETURNDATE"}),
      m_returnLines(db, QStringLiteral("HIS_SALESRETURNDETAIL"), {"HEADERID", "ITEMINVID", "QTY", "PRICE", "AMOUNT", "SOAID"})
{
}

QList<DispensedItem> SalesWriter::write(const Admission &admission)
{
    const Condition &condition = *admission.condition;
    QList<const PharmacyItem *> doseItems;
    for (const Dose &dose : condition.doses) {
        QString description = QString::fromUtf8(dose.item);
        // Each dose naming a generic with a branded counterpart may switch to the branded item.
        // That item has its own id, so it is reported apart from the generic one.
        for (const auto &[generic, branded] : brandedInstead) {
            if (description == generic && m_random.chance(10))
                description = branded;
        }
        doseItems.append(&m_pharmacy.item(description));
    }
    // The extra uncoded item is sold only on day 1. Having no drug code, it can be counted and
    // returned but never appears in the result.
    const PharmacyItem *extra = m_random.chance(12) ? &m_pharmacy.item(m_random.pick(uncodedMedicines)) : nullptr;
    // At most one dose item is repriced. If a branded substitute was chosen above, that substitute
    // is the item compared.
    const PharmacyItem *repriced = m_random.chance(8) ? m_random.pick(doseItems) : nullptr;

    const QDateTime end = admission.end(m_now);
    // Sale days run from 0 to lastDay, so there are at most eight. An admission three calendar
    // days before its end gives days 0 to 3.
    const int lastDay = int(qMin<qint64>(admission.admitted.date().daysTo(end.date()), saleDaysAtMost));
    QMap<qint64, DispensedItem> dispensed;
    QList<SoldLine> counted;
    for (int day = 0; day <= lastDay; ++day) {
        // Day 0 falls 20 to 180 minutes after admission. Later days fall between 07:00 and 19:59
        // on admission date plus day.
        const QDateTime soldAt = day == 0 ? admission.admitted.addSecs(m_random.between(20, 180) * 60)
                                          : wallClock(admission.admitted.date().addDays(day),
                                                      QTime(m_random.between(7, 19), m_random.between(0, 59)));
        // Each later day falls on a later date, so the first sale at or past the end stops the
        // loop.
        if (soldAt >= end)
            break;
        const QList<Line> lines = linesOfDay(admission, day, doseItems, extra);
        if (lines.isEmpty())
            continue;

        // Transaction types 1 and 2 are charges the medicine record reads; 3 is one it must skip.
        const int transactionType = 1 + m_random.weighted({85, 12, 3});
        const bool cancelled = m_random.chance(3);
        const qint64 saleId = m_sales.insert({double(admission.id), yesNo(cancelled), soldAt, transactionType});
        for (const Line &line : lines) {
            // From day 2 on, the repriced item costs 10% more, rounded to the centavo. For
            // example, 5.75 gives round(632.5) / 100 = 6.33, and 480.00 gives 528.00.
            const double price = line.item == repriced && day >= 2 ? std::round(line.item->price * 110.0) / 100.0
                                                                   : line.item->price;
            // Mostly SOAID 4. Otherwise 2 or 5, which the medicine record does not read.
            const int soa = m_random.chance(95) ? medicineRecordSoa : m_random.pick(QList<int>{2, 5});
            const qint64 lot = m_random.pick(line.item->lots);
            // Supplies and extras have no dose, and a dose with an empty frequency string also
            // gives NULL; FREQID is then NULL as well. A frequency not among the offered names
            // maps to 0.
            const QVariant frequency = line.dose && *line.dose->frequency ? QVariant(QString::fromUtf8(line.dose->frequency))
                                                                          : QVariant();
            m_saleLines.insert({saleId, lot, line.quantity, price, line.quantity * price, frequency,
                                frequency.isNull() ? QVariant() : QVariant(m_pharmacy.frequencies.value(frequency.toString())),
                                soa, line.item->description.left(50)});

            // Only lines the medicine record counts go further: the sale is not cancelled, its
            // type is 1 or 2, and its SOAID is 4.
            if (cancelled || transactionType == 3 || soa != medicineRecordSoa)
                continue;
            counted.append({line.item, lot, line.quantity, price});
            if (!line.item->library)
                continue;
            // Keyed by item id, so the same item sold on several days adds up, and values() comes
            // out ordered by id. Price is overwritten, which keeps the last counted line's price.
            DispensedItem &item = dispensed[line.item->id];
            item.item = line.item;
            item.dose = line.dose;
            item.sold += line.quantity;
            item.price = price;
        }
    }
    // No return is written while the patient is still in the ward or when nothing was counted.
    if (!admission.inWard() && !counted.isEmpty() && m_random.chance(25))
        writeReturn(admission, counted, dispensed);
    return dispensed.values();
}

QList<SalesWriter::Line> SalesWriter::linesOfDay(const Admission &admission, int day,
                                                 const QList<const PharmacyItem *> &doseItems, const PharmacyItem *extra)
{
    // Patients under 12 get the G24 cannula and the microset on day 0.
    const bool child = admission.age < 12;
    QList<Line> lines;
    auto supply = [&](const char *description, double quantity) {
        lines.append({&m_pharmacy.item(QString::fromUtf8(description)), nullptr, quantity});
    };
    if (day == 0) {
        supply(child ? "IV CANNULA G24" : "IV CANNULA G22", 1);
        supply(child ? "MICROSET" : "MACROSET", 1);
        supply("SYRINGE 3CC", m_random.between(2, 6));
        supply("COTTON BALLS", 1);
        if (m_random.chance(50))
            supply("EXAMINATION GLOVES", m_random.between(1, 3));
    } else if (m_random.chance(40)) {
        supply("SYRINGE 3CC", m_random.between(1, 4));
    }

    const QList<Dose> &doses = admission.condition->doses;
    for (qsizetype i = 0; i < doses.size(); ++i) {
        const Dose &dose = doses.at(i);
        // A days value of 0 means every day. Otherwise the dose runs on days 0 to days minus 1;
        // for example, days 3 stops after day 2.
        if (dose.days != 0 && day >= dose.days)
            continue;
        // Now and then the ward asks for half a piece more (a split tablet, a partly used vial).
        const double quantity = dose.quantity + (m_random.chance(6) ? 0.5 : 0.0);
        // doseItems is parallel to doses by index, in the order write built it.
        lines.append({doseItems.at(i), &dose, quantity});
    }
    if (extra && day == 1)
        lines.append({extra, nullptr, double(m_random.between(1, 9))});
    return lines;
}

void SalesWriter::writeReturn(const Admission &admission, const QList<SoldLine> &counted,
                              QMap<qint64, DispensedItem> &dispensed)
{
    const bool cancelled = m_random.chance(10);
    // Placed 10 to 120 minutes before discharge.
    const QDateTime returnedAt = admission.discharged.addSecs(-m_random.between(10, 120) * 60);
    const qint64 returnId = m_returns.insert({admission.id, yesNo(cancelled), returnedAt});
    // Capped at counted.size(), which lets the distinct-pick loop below finish.
    const int count = qMin<int>(m_random.between(1, 2), counted.size());
    QList<const SoldLine *> chosen;
    while (chosen.size() < count) {
        const SoldLine *line = &m_random.pick(counted);
        // Compares addresses, so two equal-looking lines from different days count as separate
        // choices.
        if (!chosen.contains(line))
            chosen.append(line);
    }
    for (const SoldLine *line : chosen) {
        // Unused pieces go back: sometimes the whole line, mostly a part of it.
        const double quantity = m_random.chance(30) ? line->quantity
                                                    : double(m_random.between(1, qMax(1, int(line->quantity / 2))));
        m_returnLines.insert({returnId, line->lot, quantity, line->price, quantity * line->price, medicineRecordSoa});
        // A counted line with a drug code already has an entry in dispensed, so this adds to that
        // entry. A cancelled return still writes its lines but changes nothing here.
        if (!cancelled && line->item->library)
            dispensed[line->item->id].returned += quantity;
    }
}
