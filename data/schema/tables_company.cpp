#include "Catalogue.h"

namespace Catalogue {

// The hospital's own record (the row with ID 1). Its further contact, accounting, signatory and
// logo columns belong to the hospital information system and are left out.
QList<TableDef> companyTables()
{
    return {
        table("SYS_COMPANYLIST", Key::Identity64,
              {
                  str("NAME", 50),
                  str("NOSTREET", 30),
                  str("BARANGAY", 30),
                  str("CITY", 30),
                  str("PROVINCE", 30),
                  str("ZIPCODE", 10),
                  str("PHICACCREDITATIONNO", 50),
                  str("PHIC_REPRESENTATIVE", 70),
              }),
    };
}

} // namespace Catalogue
