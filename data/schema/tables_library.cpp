#include "Catalogue.h"

namespace Catalogue {

// The insurer's drug library. Each table is keyed by its code; LIB_MEDICINE joins the others
// through those codes, and hand-typed medicines get a code the program composes.
QList<TableDef> libraryTables()
{
    return {
        table("LIB_MEDICINE", Key::None,
              {
                  primaryKey(str("DRUGCODE", 100)),
                  str("DRUGDESCRIPTION", 255),
                  str("GENCODE", 100),
                  str("SALTCODE", 100),
                  str("FORMCODE", 100),
                  str("STRENGTHCODE", 100),
                  str("UNITCODE", 100),
                  str("PACKAGECODE", 100),
                  str("GENERICNAME", 500),
                  fixedFlag("ISMANUAL"),
              }),
        table("LIB_GENERIC", Key::None, {primaryKey(str("GENERICCODE", 100)), str("GENERICDESCRIPTION", 500)}),
        table("LIB_FORM", Key::None, {primaryKey(str("FORMCODE", 100)), str("FORMDESCRIPTION", 500)}),
        table("LIB_STRENGTH", Key::None, {primaryKey(str("STRENGTHCODE", 100)), str("STRENGTHDESCRIPTION", 255)}),
        table("LIB_UNIT", Key::None, {primaryKey(int32("UNITCODE")), str("UNITDESCRIPTION", 255)}),
        table("LIB_PACKAGE", Key::None, {primaryKey(str("PACKAGECODE", 100)), str("PACKAGEDESCRIPTION", 500)}),
        table("LIB_SALT", Key::None, {primaryKey(str("SALTCODE", 100)), str("SALTDESCRIPTION", 500)}),
    };
}

} // namespace Catalogue
