// The server clock and the hospital's own record.
#include "Tdm_1.h"

#include "CalcRules.h"
#include "schema/Schema.h"

namespace {

// One character of the accreditation number a box of the printed form.
void calcAccreditationBoxes(CalcRow &row)
{
    // For a null number nothing is set, so ACC1 to ACC9 stay unset.
    if (row[u"PHICACCREDITATIONNO"].isNull())
        return;
    const QString number = row[u"PHICACCREDITATIONNO"].asString();
    // Character k goes to ACCk: "123456" fills ACC1 to ACC6 and empties ACC7 to ACC9, and any
    // characters past the ninth are dropped.
    for (int k = 1; k <= 9; ++k)
        row[QStringLiteral("ACC%1").arg(k)] = k <= number.size() ? QString(number[k - 1]) : QString();
}

} // namespace

void Tdm_1::defineCompanyDatasets()
{
    const FieldDefs clock = {dateTime("NOW")};
    // CURRENT_TIMESTAMP comes once for each company row; lastServerTime reads the first.
    brw_ServerDateTime.define("brw_ServerDateTime", {"SELECT CURRENT_TIMESTAMP AS NOW ", "from sys_companylist", "", "order by id"}, clock);
    brw_ST.define("brw_ST", {"SELECT CURRENT_TIMESTAMP AS NOW", "FROM SYS_COMPANYLIST", "", ";"}, clock);

    const FieldDefs company = Schema::fieldsOf(u"SYS_COMPANYLIST");
    brw_CompanyInfo.define("brw_CompanyInfo", {"SELECT * ", "FROM SYS_COMPANYLIST", "", "ORDER BY ID"}, company);
    brw_syscompanylist.define("brw_syscompanylist", {"SELECT *", "FROM SYS_COMPANYLIST", "", ";"}, company);

    FieldDefs hci = {str("HOSPITAL", 50), str("PHICACCREDITATIONNO", 50), str("NOSTREET", 30), str("BARANGAY", 30),
                     str("CITY", 30), str("PROVINCE", 30), str("ZIPCODE", 10), calc(str("ADDRESS", 100))};
    // ACC1 to ACC3 hold one character, and ACC4 to ACC9 hold 20.
    for (int k = 1; k <= 9; ++k)
        hci << calc(str(QStringLiteral("ACC%1").arg(k), k <= 3 ? 1 : 20));
    brw_HCI.define("brw_HCI",
                   {"SELECT NAME AS HOSPITAL, PHICACCREDITATIONNO, NOSTREET, BARANGAY, CITY, PROVINCE, ZIPCODE",
                    "FROM SYS_COMPANYLIST", "", ";"},
                   hci);
    brw_HCI.setCalcRule([](CalcRow &row) {
        row[u"ADDRESS"] = CalcRules::upperAddress(row);
        calcAccreditationBoxes(row);
    });
}

// Company ID 1 is taken as the hospital's own record.
void Tdm_1::openCompanyInfo()
{
    requery(brw_CompanyInfo, 2, QStringLiteral("where ID = 1"));
}
