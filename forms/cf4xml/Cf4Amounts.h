#pragma once

#include <QString>
#include <QVariant>

// Amounts of the medicine lines as the file writes them, worked out in decimal digits: a stored
// price is the decimal it stands for (a floating-point 1.005 is 1.005, not 1.00499999…), and
// rounding goes half away from zero on that decimal.
namespace Cf4Amounts {

// A unit price: the stored price exactly, with at least two decimals and at most four (the
// places the medicine record keeps; beyond them it is rounded). Empty for no price.
QString unitPrice(const QVariant &price);

// A line's total, quantity × price rounded to centavos. Empty when either is missing.
QString total(const QVariant &quantity, const QVariant &price);

// A stored number as a plain decimal ("0.1234", "-3", "1.005"): a floating-point value as the
// shortest decimal that reads back as it, a decimal text as written. Empty for none.
QString decimalText(const QVariant &value);

// `decimal` (as decimalText gives it) with at least `fewest` and at most `most` decimals,
// rounded half away from zero beyond them.
QString rounded(const QString &decimal, int fewest, int most);

} // namespace Cf4Amounts
