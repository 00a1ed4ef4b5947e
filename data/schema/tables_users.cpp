#include "Catalogue.h"

namespace Catalogue {

// Users, shared with the hospital information system; only the columns of this program's rights.
QList<TableDef> userTables()
{
    return {
        table("USERADMIN", Key::Identity64,
              {
                  anyCase(str("LOGINNAME", 10)),
                  str("LOGINPASSWORD", 10),
                  str("NAME", 60),
                  int32("PFID"),
                  flag("PHARMACYACCESS"),
                  flag("UNPOSTZUD"),
                  flag("ADMINISTRATOR"),
                  flag("CANCELLED"),
                  int32("CREATEDBY"),
                  dateTime("CREATEDDATETIME"),
                  int32("UPDATEDBY"),
                  dateTime("UPDATEDDATETIME"),
              },
              {{"LOGINNAME"}}),
    };
}

} // namespace Catalogue
