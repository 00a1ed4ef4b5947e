#include "Catalogue.h"

namespace Catalogue {

// Admissions and the people and places around them, filled by the hospital information system.
// Keys that are only compared (case rates, rooms, admission links) are 64-bit like the IDs.
QList<TableDef> admissionTables()
{
    return {
        table("HIS_HOSPITALRECORD", Key::Identity64,
              {
                  str("CASENO", 10),
                  str("LASTNAME", 30),
                  str("FIRSTNAME", 30),
                  str("MIDDLENAME", 30),
                  str("SUFFIX", 5),
                  str("SEX", 10),
                  dateTime("DOB"),
                  str("AGE", 4),
                  int32("AGEYY"),
                  str("OCCUPATION", 30),
                  str("NOSTREET", 30),
                  str("BARANGAY", 30),
                  str("CITY", 30),
                  str("PROVINCE", 30),
                  str("ZIPCODE", 10),
                  dateTime("DATETIMEADMITTED"),
                  dateTime("DATETIMEDISCHARGED"),
                  str("ADMISSIONTYPE", 3),
                  str("ADMITINGDIAGNOSIS", 255),
                  str("PRINCIPALDIAGNOSIS", 255),
                  str("CHIEFCOMPLAINT", 255),
                  str("PERTINENTMEDHISTORY", 255),
                  str("CLINICHISTORY", 255),
                  str("ATNDGPHYSNAME", 60),
                  str("NURSE", 200),
                  str("NAMEREFHCI", 100),
                  str("TRANSREASON", 255),
                  int32("DISPOSITIONID"),
                  str("ROOMNAME", 30),
                  str("PHICIDNO", 30),
                  str("PHICPATIDNO", 30),
                  int64("PHICCLASSID"),
                  int64("PHICCLASSID2"),
                  flag("CANCELLED"),
                  flag("CF4POSTED"),
                  int32("CF4POSTEDBY"),
                  dateTime("CF4POSTEDDATETIME"),
              },
              // The in-patient list filters admitted patients by admission and discharged ones by
              // discharge date-time.
              {{"DATETIMEADMITTED"}, {"DATETIMEDISCHARGED"}}),
        table("HIS_PHICCASELIST", Key::Identity64, {str("ICDCODE", 30)}),
        table("HIS_DISPOSITION", Key::Identity64, {str("NAME", 20)}),
        table("HIS_ROOMRECORD", Key::Identity64,
              {
                  int64("HOSPITALRECORDID"),
                  int64("ROOMLISTID"),
              },
              {{"HOSPITALRECORDID"}}),
        table("HIS_ROOMLIST", Key::Identity64, {str("NAME", 30)}),
        table("HIS_PHYSICIANSLIST", Key::Identity64,
              {
                  str("NAME", 60),
                  flag("CANCELLED"),
              }),
        // One row per physician and admission; sign-in joins it by physician.
        table("HIS_PFRECORD", Key::None,
              {
                  int32("PHYSICIANSLISTID"),
                  str("DRNAME", 60),
                  int32("JOBTITLEID"),
                  int64("HOSPITALRECORDID"),
              },
              {{"HOSPITALRECORDID"}, {"PHYSICIANSLISTID"}}),
    };
}

} // namespace Catalogue
