#include "Catalogue.h"

namespace Catalogue {

namespace {

// Frequencies and routes share one layout; the catalogue dialogs add rows to both.
TableDef dosingList(const QString &name)
{
    return table(name, Key::Identity64,
                 {
                     str("NAME", 100),
                     flag("CANCELLED"),
                     int32("CREATEDBY"),
                     dateTime("CREATEDDATETIME"),
                     int32("UPDATEDBY"),
                     dateTime("UPDATEDDATETIME"),
                     int32("CANCELLEDBY"),
                     dateTime("CANCELLEDDATETIME"),
                 });
}

} // namespace

// The pharmacy's items, sales and returns, read to generate an admission's medicine record.
// Sales and returns are found by the admission (REFID), their lines by the header.
QList<TableDef> pharmacyTables()
{
    return {
        table("HIS_SALES", Key::Identity64,
              {
                  single("REFID"), // the admission's ID, kept as a single-precision float
                  flag("CANCELLED"),
                  dateTime("SALESDATE"),
                  int32("TRANSTYPEID"),
              },
              {{"REFID"}}),
        table("HIS_SALESDETAIL", Key::None,
              {
                  int64("HEADERID"),
                  int64("ITEMINVID"),
                  flt("QTY"),
                  flt("PRICE"),
                  flt("AMOUNT"),
                  fixedStr("FREQ", 50),
                  int32("FREQID"),
                  int32("SOAID"),
                  fixedStr("DESCRIPTION", 50),
              },
              {{"HEADERID"}}),
        table("HIS_SALESRETURN", Key::Identity64,
              {
                  int64("REFID"),
                  flag("CANCELLED"),
                  dateTime("RETURNDATE"),
              },
              {{"REFID"}}),
        table("HIS_SALESRETURNDETAIL", Key::None,
              {
                  int64("HEADERID"),
                  int64("ITEMINVID"),
                  flt("QTY"),
                  flt("PRICE"),
                  flt("AMOUNT"),
                  int32("SOAID"),
              },
              {{"HEADERID"}}),
        table("INV_INVENTORY", Key::Identity64, {int64("INVDESCRIPTIONID")}),
        table("INV_DESCRIPTION", Key::Identity64,
              {
                  str("MEDICINECODE", 50), // LIB_MEDICINE.DRUGCODE; null for untagged items
                  flt("PRICE1"),
                  int32("ROUTEID"),
                  int64("INVUNITID"),
                  int64("GENERICID"),
                  str("DESCRIPTION", 100),
                  flag("CANCELLED"),
              }),
        table("INV_GENERIC", Key::Identity64, {fixedStr("NAME", 60)}),
        table("INV_ITEMUNIT", Key::Identity64, {str("NAME", 20)}),
        dosingList("INV_FREQUENCY"),
        dosingList("INV_ROUTE"),
    };
}

} // namespace Catalogue
