// Admissions, patients, rooms and physicians.
#include "Tdm_1.h"

#include "CalcRules.h"

namespace {

// The disposition texts of the in-patient list, by DISPOSITIONID.
QString dispositionText(const QVariant &id)
{
    // Indexed by DISPOSITIONID minus one, so ID 1 gives "DISCHARGED" and ID 9 gives "OTHERS"; the
    // list is built once, on the first call.
    static const QStringList texts = {"DISCHARGED", "TRANSFFERED", "HAMA",     "ABSCONDED", "UNIMPROVED",
                                      "IMPROVED",   "EXPIRED",     "WELL BABY", "OTHERS"};
    const int code = Values::asInt(id);
    // Null is tested apart because asInt reads it as 0; any code outside 1 to 9 (0, 10, a
    // negative) gives an empty text instead of reading past the list.
    return !id.isNull() && code >= 1 && code <= texts.size() ? texts[code - 1] : QString();
}

// Texts joined without the temporaries of a chain of "+".
QString joined(std::initializer_list<QStringView> parts)
{
    // Summing the sizes first lets the text allocate once: "DOE", ", " and "JOHN" give 9
    // characters.
    qsizetype size = 0;
    for (QStringView part : parts)
        size += part.size();
    QString text;
    text.reserve(size);
    for (QStringView part : parts)
        text += part;
    return text;
}

// Fills the printed-form fields of brw_Patient: the middle initial, the "P" ticks for sex and
// disposition, and the date and time boxes. A blank middle name or a sex other than MALE or FEMALE
// sets nothing.
void calcPatientForms(CalcRow &row)
{
    // "SANTOS" gives "S.", which fits the 2-character MI field.
    if (!row[u"MIDDLENAME"].isBlank())
        row[u"MI"] = row[u"MIDDLENAME"].asString().left(1) + u'.';
    CalcRules::referralTicks(row);
    const QString sex = row[u"SEX"].asString();
    if (sex == u"MALE")
        row[u"SEXM"] = QStringLiteral("P");
    else if (sex == u"FEMALE")
        row[u"SEXF"] = QStringLiteral("P");

    // The ADM prefix names the boxes ADMM1 to ADMMIN2 that brw_Patient declares; they are filled
    // only when an admission date-time is stored.
    if (!row[u"DATETIMEADMITTED"].isNull())
        CalcRules::dateTimeBoxes(row, QStringLiteral("ADM"), row[u"DATETIMEADMITTED"].asDateTime());
    // Without a discharge date-time, neither the DIS boxes nor any disposition tick is set.
    if (row[u"DATETIMEDISCHARGED"].isNull())
        return;
    CalcRules::dateTimeBoxes(row, QStringLiteral("DIS"), row[u"DATETIMEDISCHARGED"].asDateTime());
    const QString disposition = row[u"DISPOSITION"].asString();
    // Both of these disposition texts tick the IMPROVED box.
    if (disposition == u"IMPROVED" || disposition == u"DISCHARGE")
        row[u"IMPROVED"] = QStringLiteral("P");
    // Each text ticks the one-character field of the same name that brw_Patient declares.
    for (const char *tick : {"HAMA", "EXPIRED", "ABSCONDED", "TRANSFERRED"}) {
        if (disposition == QLatin1StringView(tick))
            row[QString::fromLatin1(tick)] = QStringLiteral("P");
    }
}

} // namespace

// Each definition gives the statement's parts (select list, FROM, joins, an empty part that a
// later filter fills, and a closing part) and the fields: columns from the HIS_HOSPITALRECORD
// schema followed by calculated ones.
void Tdm_1::defineAdmissionDatasets()
{
    const QString admissions = QStringLiteral("HIS_HOSPITALRECORD");

    // The calc fields after the columns are not selected; calcInpatientRow fills them for each
    // row.
    brw_IpdList.define(
        "brw_IpdList",
        {"SELECT D.ID, D.LASTNAME, D.FIRSTNAME,D.NURSE, D.MIDDLENAME, D.DATETIMEADMITTED, D.DATETIMEDISCHARGED, "
         "D.ADMITINGDIAGNOSIS, D.ATNDGPHYSNAME,D.AGE,D.OCCUPATION,D.SEX, D.DISPOSITIONID,D.NAMEREFHCI, "
         "D.TRANSREASON,D.DOB,D.AGEYY, D.ADMISSIONTYPE, D.PRINCIPALDIAGNOSIS,D.CASENO, D.NOSTREET, "
         "D.BARANGAY,D.CITY,PROVINCE,D.ZIPCODE",
         "FROM HIS_HOSPITALRECORD D", "", "", "", "ORDER BY D.ID DESC"},
        columns(admissions, {"ID", "LASTNAME", "FIRSTNAME", "NURSE", "MIDDLENAME", "DATETIMEADMITTED",
                             "DATETIMEDISCHARGED", "ADMITINGDIAGNOSIS", "ATNDGPHYSNAME", "AGE", "OCCUPATION", "SEX",
                             "DISPOSITIONID", "NAMEREFHCI", "TRANSREASON", "DOB", "AGEYY", "ADMISSIONTYPE",
                             "PRINCIPALDIAGNOSIS", "CASENO", "NOSTREET", "BARANGAY", "CITY", "PROVINCE", "ZIPCODE"})
            << calc(str("PATNAME", 100)) << calc(str("ADRESS", 255)) << calc(str("DISPOSITION", 55))
            << calc(str("TRANSYES", 1)) << calc(str("TRANSNO", 1)) << calc(str("DATE", 20)) << calc(str("ADMITTED", 20))
            << calc(str("MEDABSDISCHARGE", 50)) << calc(str("CF4POSTED", 1)));
    // Captures this because calcInpatientRow reads m_listStatesTaken and listState of the data
    // module.
    brw_IpdList.setCalcRule([this](CalcRow &row) { calcInpatientRow(row); });

    brw_Patient.define(
        "brw_Patient",
        {"SELECT DISTINCT(D.ID), D.LASTNAME, D.FIRSTNAME, D.MIDDLENAME, D.SUFFIX, D.DATETIMEADMITTED, "
         "D.DATETIMEDISCHARGED, D.CHIEFCOMPLAINT, D.ADMITINGDIAGNOSIS, D.PRINCIPALDIAGNOSIS, D.AGE AS AGEYY, D.SEX, "
         "PHIC.ICDCODE AS ICDCODE1, PHIC2.ICDCODE AS ICDCODE2, D.PHICIDNO, D.NAMEREFHCI, D.TRANSREASON, DIS.NAME AS "
         "DISPOSITION, D.ROOMNAME, D.CASENO, D.PHICPATIDNO",
         "FROM HIS_HOSPITALRECORD D", "LEFT JOIN HIS_PHICCASELIST PHIC ON PHIC.ID = D.PHICCLASSID",
         "LEFT JOIN HIS_PHICCASELIST PHIC2 ON PHIC2.ID = D.PHICCLASSID2",
         "LEFT JOIN HIS_DISPOSITION DIS ON DIS.ID = D.DISPOSITIONID", "", ";"},
        [&] {
            // The fields follow the select list in order. The aliased and joined values (AGEYY,
            // ICDCODE1, ICDCODE2, DISPOSITION) are declared by hand between the schema columns.
            FieldDefs fields = columns(admissions, {"ID", "LASTNAME", "FIRSTNAME", "MIDDLENAME", "SUFFIX",
                                                    "DATETIMEADMITTED", "DATETIMEDISCHARGED", "CHIEFCOMPLAINT",
                                                    "ADMITINGDIAGNOSIS", "PRINCIPALDIAGNOSIS"});
            fields << str("AGEYY", 4) << columns(admissions, {"SEX"}) << str("ICDCODE1", 30) << str("ICDCODE2", 30)
                   << columns(admissions, {"PHICIDNO", "NAMEREFHCI", "TRANSREASON"}) << str("DISPOSITION", 20)
                   << columns(admissions, {"ROOMNAME", "CASENO", "PHICPATIDNO"}) << calc(str("MI", 2));
            // One-character ticks that calcPatientForms and CalcRules set to "P".
            for (const char *tick : {"SEXM", "SEXF", "TRANSYES", "TRANSNO", "ADMAM", "ADMPM", "DISAM", "DISPM",
                                     "IMPROVED", "HAMA", "EXPIRED", "ABSCONDED", "TRANSFERRED"})
                fields << calc(str(tick, 1));
            // 12 integer boxes for each prefix, named by joining prefix and box: "ADM" and "M1"
            // give ADMM1, and the last is DISMIN2.
            for (const char *prefix : {"ADM", "DIS"}) {
                for (const char *box : {"M1", "M2", "D1", "D2", "Y1", "Y2", "Y3", "Y4", "H1", "H2", "MIN1", "MIN2"})
                    fields << calc(int32(QLatin1StringView(prefix) + QLatin1StringView(box)));
            }
            for (const char *time : {"ADMTIME", "DISTIME", "ADMTIMEPM", "DISTIMEPM"})
                fields << calc(str(time, 10));
            return fields;
        }());
    // calcPatientForms is a free function, since it needs nothing from the data module.
    brw_Patient.setCalcRule(calcPatientForms);

    qry_HospRec.define("qry_HospRec",
                       {"SELECT H.ID, H.CHIEFCOMPLAINT, H.PERTINENTMEDHISTORY, H.CLINICHISTORY, H.DISPOSITIONID, D.NAME "
                        "AS DISPOSITION, H.NOSTREET, H.BARANGAY, H.CITY, H.PROVINCE, H.SEX",
                        "FROM HIS_HOSPITALRECORD H", "LEFT JOIN HIS_DISPOSITION D ON D.ID = H.DISPOSITIONID", "", ";"},
                       columns(admissions, {"ID", "CHIEFCOMPLAINT", "PERTINENTMEDHISTORY", "CLINICHISTORY", "DISPOSITIONID"})
                           << str("DISPOSITION", 20)
                           << columns(admissions, {"NOSTREET", "BARANGAY", "CITY", "PROVINCE", "SEX"})
                           << calc(str("ADDRESS", 100)) << calc(str("GENDER", 20)));
    // Posted changes go back to HIS_HOSPITALRECORD, matched by ID.
    qry_HospRec.setUpdateTarget(admissions, "ID");
    qry_HospRec.setCalcRule([](CalcRow &row) {
        row[u"ADDRESS"] = CalcRules::upperAddress(row);
        const QString sex = row[u"SEX"].asString();
        // Any other value, an empty one included, leaves GENDER empty.
        row[u"GENDER"] = sex == u"MALE" ? QStringLiteral("M") : sex == u"FEMALE" ? QStringLiteral("F") : QString();
    });

    // Reads only the CF4 posting columns of an admission and writes them back by ID.
    qry_PatRec.define("qry_PatRec", {"SELECT ID, CF4POSTED, CF4POSTEDBY, CF4POSTEDDATETIME", "FROM HIS_HOSPITALRECORD", "", ";"},
                      columns(admissions, {"ID", "CF4POSTED", "CF4POSTEDBY", "CF4POSTEDDATETIME"}));
    qry_PatRec.setUpdateTarget(admissions, "ID");

    qry_RoomRec.define("qry_RoomRec",
                       {"SELECT HIS_ROOMRECORD.ID, HIS_ROOMLIST.NAME AS ROOM", "FROM HIS_ROOMRECORD",
                        "INNER JOIN HIS_ROOMLIST ON HIS_ROOMLIST.ID = HIS_ROOMRECORD.ROOMLISTID", "",
                        "ORDER BY HIS_ROOMRECORD.ID DESC"},
                       {int64("ID"), str("ROOM", 30)});

    // brw_DR and brw_Physicians share this field list; only brw_DR sorts by name.
    const FieldDefs physician = {int64("ID"), str("NAME", 60)};
    brw_DR.define("brw_DR", {"SELECT ID, NAME", "FROM HIS_PHYSICIANSLIST", "", "ORDER BY NAME;"}, physician);
    brw_Physicians.define("brw_Physicians", {"SELECT ID, NAME", "FROM HIS_PHYSICIANSLIST", "", ";"}, physician);
    // DISTINCT covers the pair of ID and name, so one physician recorded under two DRNAME
    // spellings gives two rows.
    brw_PFList.define("brw_PFList",
                      {"SELECT DISTINCT(PHYSICIANSLISTID), DRNAME", "FROM HIS_PFRECORD", "", "ORDER BY PHYSICIANSLISTID"},
                      {int32("PHYSICIANSLISTID"), str("DRNAME", 60)});
}

void Tdm_1::calcInpatientRow(CalcRow &row)
{
    // The list has no join to HIS_DISPOSITION, so the text comes from the stored ID through
    // dispositionText.
    row[u"DISPOSITION"] = dispositionText(row[u"DISPOSITIONID"].value());
    const QString street = row[u"NOSTREET"].asString(), barangay = row[u"BARANGAY"].asString(),
                  city = row[u"CITY"].asString(), province = row[u"PROVINCE"].asString(), zip = row[u"ZIPCODE"].asString();
    // A null part reads as empty but keeps its separator: "12 RIZAL ST, , CEBU, CEBU, 6000".
    row[u"ADRESS"] = joined({street, u", ", barangay, u", ", city, u", ", province, u", ", zip});
    const QString last = row[u"LASTNAME"].asString(), first = row[u"FIRSTNAME"].asString(),
                  middle = row[u"MIDDLENAME"].asString();
    // "DELA CRUZ, JUAN SANTOS"; an empty middle name leaves a trailing blank.
    row[u"PATNAME"] = joined({last, u", ", first, u" ", middle});
    CalcRules::referralTicks(row);
    // stored() hands over the value as kept, and mdy accepts a date-time still held as ISO text,
    // so listing the dates converts none of them to QDateTime.
    const QString discharged = Values::mdy(row.stored(u"DATETIMEDISCHARGED"));
    row[u"DATE"] = discharged;
    row[u"ADMITTED"] = Values::mdy(row.stored(u"DATETIMEADMITTED"));
    // A null discharge gives an empty mdy text, which shows as "STILL ADMITTED".
    row[u"MEDABSDISCHARGE"] = discharged.isEmpty() ? QStringLiteral("STILL ADMITTED") : discharged;
    // Until the list states are taken, CF4POSTED is left unset; afterwards the row's one-character
    // state fills it.
    if (m_listStatesTaken)
        row[u"CF4POSTED"] = QString(QChar(listState(row[u"ID"].asLargeInt())));
}
