#include "Catalogue.h"

namespace Catalogue {

// The program's own records of the course in the ward and of the claim's medicine record. Both
// tie to the admission through a float copy of its ID.
QList<TableDef> orderTables()
{
    return {
        table("HIS_DOCTORSORDER", Key::Identity64,
              {
                  flt("HOSPITALRECNO"),
                  flag("CANCELLED"),
                  dateTime("DATECREATED"),
                  int32("CREATEDBY"),
                  dateTime("CREATEDDATETIME"),
                  int32("UPDATEDBY"),
                  dateTime("UPDATEDATETIME"), // spelled so in the hospital's database
                  int32("CANCELLEDBY"),
                  dateTime("CANCELLEDDATETIME"),
                  dateTime("TIMEIN"),
                  str("ORDERTYPE", 1), // "P" phone order, "D" doctor's order
                  int32("ORDERVALIDATEBY"),
                  dateTime("ORDERVALIDATEDDATETIME"),
                  dateTime("DATEORDERED"),
                  int32("ORDERREQUESTEDBY"),
                  flag("VALIDATE"),
                  str("STATUS", 30),
                  fixedFlag("EXCLUDE"),
                  str("DOCTORSORDER", 2000),
                  // The nurses' columns, filled by the hospital information system.
                  int32("NURSEID"),
                  dateTime("NURSEDATETIME"),
                  fixedFlag("NURSEVALIDATE"),
                  str("NURSENOTE", 1000),
                  str("PROGRESSNOTE", 1000),
                  str("IVF", 500),
                  str("DIAGNOSTICS", 500),
                  str("REMARKS", 100),
                  str("MEDICATION", 1000),
              },
              {{"HOSPITALRECNO"}}),
        table("HIS_PHICDRUGS", Key::Identity64,
              {
                  flt("HOSPID"),
                  flt("QTY"),
                  str("DOSSAGE", 30), // spelled so in the hospital's database
                  int32("FREQUENCYID"),
                  int32("ROUTEID"),
                  str("FREQNAME", 100),
                  str("ROUTENAME", 100),
                  decimal("COST", 15, 2),
                  str("UNIT", 50),
                  str("STRENGTH", 50),
                  str("FORM", 50),
                  str("PACKAGE", 50),
                  str("DRUGCODE", 50),
                  fixedFlag("ISMANUAL"),
                  fixedFlag("CANCELLED"),
                  int32("CANCELLEDBY"),
                  dateTime("CANCELLEDDATETIME"),
                  str("GENERIC", 500),
                  str("DRUGDESCRIPTION", 500),
                  int32("INVID"),
                  str("ITEMDESCRIPTION", 255),
                  dateTime("DATEGENERATED"),
                  int32("GENERATEDBY"),
              },
              {{"HOSPID"}}),
    };
}

} // namespace Catalogue
