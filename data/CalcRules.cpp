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

} // namespace CalcRules
