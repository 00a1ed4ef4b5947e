/*
 * Works out the medicine amounts in decimal digit strings rather than in binary floating point.
 * parse splits a text into sign, digits and scale, format writes a Decimal back with its point and
 * without surplus leading zeros, and multiply multiplies digit by digit. decimalText turns a
 * stored QVariant into text that parse accepts, rounded trims or pads the scale, and unitPrice and
 * total chain these steps.
 */
#include "Cf4Amounts.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace {

// A decimal as its sign, its digits (most significant first, no point) and how many of them
// stand after the point.
struct Decimal {
    bool negative = false;
    QString digits;
    int scale = 0;
};

std::optional<Decimal> parse(const QString &text)
{
    // An optional sign, digits and an optional point with digits: ".5" gives digits "5" at scale 1
    // and "3." gives "3" at scale 0. A lone "." or "-" has no digits and is refused, and so is any
    // exponent form such as "1e5".
    static const QRegularExpression form(QStringLiteral("^([+-]?)(\\d*)(?:\\.(\\d*))?$"));
    const QRegularExpressionMatch match = form.match(text);
    if (text.isEmpty() || !match.hasMatch() || match.capturedLength(2) + match.capturedLength(3) == 0)
        return std::nullopt;
    const QString fraction = match.captured(3);
    // For example "-12.340" becomes negative, digits "12340", scale 3.
    return Decimal{match.captured(1) == u"-", match.captured(2) + fraction, int(fraction.size())};
}

QString format(Decimal value)
{
    QString &digits = value.digits;
    // Leaves at least one digit before the point: digits "5" at scale 2 become "005", which prints
    // as "0.05".
    if (digits.size() <= value.scale)
        digits.prepend(QString(value.scale - digits.size() + 1, u'0'));
    qsizetype leading = 0;
    // Strips leading zeros but stops at the last digit before the point: "00123" at scale 2
    // becomes "1.23".
    while (leading < digits.size() - value.scale - 1 && digits[leading] == u'0')
        ++leading;
    digits.remove(0, leading);
    if (value.scale > 0)
        digits.insert(digits.size() - value.scale, u'.');
    // A value that is all zeros, such as "-0.00", is written without its sign.
    const bool zero = std::all_of(digits.cbegin(), digits.cend(), [](QChar c) { return c == u'0' || c == u'.'; });
    return value.negative && !zero ? u'-' + digits : digits;
}

Decimal multiply(const Decimal &a, const Decimal &b)
{
    // The product of i and j lands in slot i+j+1, and the carries then run leftwards into slot 0.
    // For example, 12 × 3.5 gives "0420" at scale 1, which format writes as "42.0".
    std::vector<int> product(a.digits.size() + b.digits.size(), 0);
    for (qsizetype i = a.digits.size() - 1; i >= 0; --i) {
        for (qsizetype j = b.digits.size() - 1; j >= 0; --j)
            product[size_t(i + j + 1)] += a.digits[i].digitValue() * b.digits[j].digitValue();
    }
    for (size_t k = product.size() - 1; k > 0; --k) {
        product[k - 1] += product[k] / 10;
        product[k] %= 10;
    }
    QString digits;
    for (int digit : product)
        digits += QChar(u'0' + digit);
    return {a.negative != b.negative, digits, a.scale + b.scale};
}

} // namespace

namespace Cf4Amounts {

QString decimalText(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return {};
    switch (value.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        // The shortest text that reads back as the same double, for example "1.005". NaN and
        // infinities give an empty string.
        const double number = value.toDouble();
        return std::isfinite(number) ? QString::number(number, 'f', QLocale::FloatingPointShortest) : QString();
    }
    case QMetaType::QString:
    case QMetaType::QByteArray: {
        const auto decimal = parse(value.toString().trimmed());
        return decimal ? format(*decimal) : QString();
    }
    default: {
        bool ok = false;
        // Any other type goes through toLongLong. A value that does not convert gives an empty
        // string.
        const qlonglong whole = value.toLongLong(&ok);
        return ok ? QString::number(whole) : QString();
    }
    }
}

QString rounded(const QString &decimal, int fewest, int most)
{
    auto value = parse(decimal);
    if (!value)
        return {};
    if (value->scale > most) {
        // kept is the number of digits that stay, so digits[kept] is the first dropped digit, and
        // it alone decides the rounding. For example, "1.005" with most 2 has digits "1005", kept
        // 3, and rounds to "1.01".
        const qsizetype kept = value->digits.size() - (value->scale - most);
        const bool up = value->digits[kept].digitValue() >= 5;
        value->digits.truncate(kept);
        value->scale = most;
        // A 9 turns to 0 and carries left. A carry past the first digit (k reaches -1) prepends a
        // 1: "9.995" at 2 decimals becomes "10.00".
        for (qsizetype k = kept - 1; up && k >= -1; --k) {
            if (k < 0) {
                value->digits.prepend(u'1');
                break;
            }
            const int digit = value->digits[k].digitValue();
            value->digits[k] = QChar(u'0' + (digit + 1) % 10);
            if (digit < 9)
                break;
        }
    }
    while (value->scale > fewest && value->digits.endsWith(u'0')) {
        value->digits.chop(1);
        --value->scale;
    }
    if (value->scale < fewest) {
        value->digits += QString(fewest - value->scale, u'0');
        value->scale = fewest;
    }
    return format(*value);
}

QString unitPrice(const QVariant &price)
{
    return rounded(decimalText(price), 2, 4);
}

QString total(const QVariant &quantity, const QVariant &price)
{
    const auto a = parse(decimalText(quantity));
    const auto b = parse(decimalText(price));
    // The product is exact before the one rounding: 3 × 1.005 is 3.015, which gives "3.02".
    return a && b ? rounded(format(multiply(*a, *b)), 2, 2) : QString();
}

} // namespace Cf4Amounts
