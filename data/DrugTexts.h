#pragma once

#include <QDateTime>
#include <QString>

class CalcRow;

// The texts of the medicine record: quantities and amounts as the claim shows them, the cleaning
// of generic names, and the calculated fields of a line of tb_Drugs.
namespace DrugTexts {

// A quantity from the pharmacy's sales or returns as a whole number, halves to the even one
// (2.5 → 2, 3.5 → 4).
double roundQuantity(double quantity);

// A quantity in its shortest general form: 10, 2.5.
QString quantity(double value);

// An amount with two decimals and thousands separators: 1,234.50. The separators are always
// the English ones (comma grouping, decimal point), whatever the workstation's locale, so that
// the printed claim reads the same on every ward.
QString amount(double value);

// When a line was generated, as the record shows it: the workstation's short date and long time
// (with seconds, without the time zone).
QString generationStamp(const QDateTime &value);

// A generic name fit for the claim: "&" becomes " AND ", and "<", double quotes and apostrophes
// become blanks.
QString cleanName(QString name);

// DQTY, TOTALCOST, DOSAGEDESC and TOTALMEDS of one line, from its QTY, FORMDESCRIPTION, TOTAL,
// COST, DOSAGE, FREQ and ROUTE. The amount shown is TOTAL as stored, not QTY × COST.
void calcLine(CalcRow &row);

} // namespace DrugTexts
