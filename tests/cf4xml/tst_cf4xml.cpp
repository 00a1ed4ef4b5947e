/*
 * Exports an admission's stored clinical summary, medicine lines and doctors' orders through
 * Cf4Fixture, then checks the CF4 XML written, or the problems given when the export refuses. init
 * makes a fresh fixture for each test row and cleanup drops it. storeFull writes one complete
 * record, and exportFull exports it and reads the file back as a Cf4Element tree that path, only
 * and findings walk by element names. Refusal tests check that nothing new is written and an
 * earlier file keeps its bytes, and attachment tests encrypt to a test insurer's certificate and
 * decrypt again. The last tests compare the schema, the insurer's libraries and the summary's
 * flags with the mapping.
 */
#include "Cf4Fixture.h"
#include "Cf4Libraries.h"
#include "Cf4Mapping.h"
#include "Cf4Schema.h"
#include "SummaryCatalogue.h"
#include "TestInsurer.h"
#include "schema/Schema.h"

#include <QCryptographicHash>
#include <QProcess>
#include <QSet>
#include <QTest>

namespace {

// The six code parts of a library drug, in the order generic, salt, strength, form, unit and
// package that the medicine test reads them; joined, the five-character parts make the
// 30-character drug code.
const QStringList paracetamol = {"PARAC", "00000", "00500", "00010", "00001", "00020"};
const QStringList amoxicillin = {"AMOXI", "00000", "00500", "00030", "00001", "00040"};

// A posted summary with signs, findings in most systems, vital signs and an OB history.
const QVariantMap fullSummary = {
    {"HISTORYOFPRESENTILLNESS", "FEVER FOR 3 DAYS\r\nWITH CHILLS"}, {"PERTINENTMEDHISTORY", "ASTHMA; DIABETES; "},
    {"PMH_ASTHMA", "Y"}, {"PMH_DIABETES", "Y"}, {"OBAPPLICABLE", "N"}, {"GRAVIDITY", "2"},
    {"PARITY", "2"}, {"FULLTERM", "2"}, {"PREMATURE", "0"}, {"ABORTION", "0"}, {"LIVING", "2"},
    {"LMP", QDateTime(QDate(2021, 2, 10), QTime(0, 0))},
    {"FEVER", "Y"}, {"COUGH", "Y"}, {"HEADACHE", "Y"}, {"VOMITING", "N"}, {"PAIN", "Y"}, {"PAIN_SITE", "EPIGASTRIC"},
    {"PERTINENT_OTHERS", "Y"}, {"PERTINENT_OTHERS_STATE", "CHILLS"},
    {"SYSTOLIC", "120"}, {"DIALOTIC", "80"}, {"BPSTATUS", "W"}, {"VITALHR", "88"}, {"VITALRR", "20"}, {"VITALTEMP", "37.8"},
    {"HEIGHT", 160.5}, {"WEIGHT", 55.0}, {"AUTOSATURATION", 98.0}, {"GENAWAKE", "Y"},
    {"HEENTEN", "Y"}, {"CHESTRALES", "Y"}, {"CHESTWHEEZING", "Y"}, {"CHESTEN", "N"}, {"CHESOTHERS", "DULLNESS, RIGHT BASE"},
    {"CVSEN", "Y"}, {"ABDTENDER", "Y"}, {"GUEN", "Y"}, {"SKINEN", "Y"}, {"NEUROEN", "Y"}};

// Direct children only, in their order; the pointers point into parent.children and stay valid
// only while that list is unchanged.
QList<const Cf4Element *> childrenNamed(const Cf4Element &parent, const QByteArray &name)
{
    QList<const Cf4Element *> found;
    for (const Cf4Element &child : parent.children) {
        if (child.name == name)
            found << &child;
    }
    return found;
}
// The pointers point into `parent`: a temporary would leave them dangling.
QList<const Cf4Element *> childrenNamed(const Cf4Element &&, const QByteArray &) = delete;

// The elements at the end of a path of names below `root`, in the file's order.
QList<const Cf4Element *> path(const Cf4Element &root, const QList<QByteArray> &names)
{
    // Starts at the root and replaces the level with the named children of every element in it,
    // one name at a time; a name without a match empties the result, and an empty path returns the
    // root itself.
    QList<const Cf4Element *> level{&root};
    for (const QByteArray &name : names) {
        QList<const Cf4Element *> next;
        for (const Cf4Element *element : level)
            next << childrenNamed(*element, name);
        level = next;
    }
    return level;
}
// Deleted for a temporary root, for the same reason as childrenNamed.
QList<const Cf4Element *> path(const Cf4Element &&, const QList<QByteArray> &) = delete;

// Demands exactly one element at the path; any other count ends the whole run through qFatal,
// naming the path and the count found.
const Cf4Element &only(const Cf4Element &root, const QList<QByteArray> &names)
{
    const QList<const Cf4Element *> found = path(root, names);
    if (found.size() != 1)
        qFatal("%s: %d elements", names.join('/').constData(), int(found.size()));
    return *found.first();
}
// Deleted for temporaries, like path.
const Cf4Element &only(const Cf4Element &&, const QList<QByteArray> &) = delete;

// The examination findings as "attribute=id", one per PEMISC, in the file's order.
QStringList findings(const Cf4Element &parent)
{
    // One string per PEMISC: its non-empty attributes whose name ends in Id, as name=value and
    // joined by commas; a PEMISC without any still adds an empty string.
    QStringList found;
    for (const Cf4Element *misc : childrenNamed(parent, "PEMISC")) {
        QStringList ids;
        for (const auto &[name, value] : misc->attributes) {
            if (name.endsWith("Id") && !value.isEmpty())
                ids << QString::fromLatin1(name) + u'=' + value;
        }
        found << ids.join(u',');
    }
    return found;
}

// Every flag column of the summary (a one-character column).
QStringList summaryFlags()
{
    // Keeps the one-character string columns of HIS_PHICCF4, fixed or variable, as the summary's
    // flags.
    QStringList flags;
    for (const FieldDef &column : Schema::fieldsOf(u"HIS_PHICCF4")) {
        if (column.size == 1 && (column.type == FieldType::FixedString || column.type == FieldType::String))
            flags << column.name;
    }
    return flags;
}

} // namespace

class TestCf4Xml : public QObject {
    Q_OBJECT
private slots:
    // QTest calls init before and cleanup after each test function, for every data row, so no row
    // sees another row's database or files.
    void init();
    void cleanup();

    void writtenFileIsValidForTheInsurersSchema();
    void identifiersAndPatient();
    void signsSymptomsAndHistory();
    void physicalExamination();
    void bloodPressureStatus_data();
    void bloodPressureStatus();
    void obHistory_data();
    void obHistory();
    void courseInTheWardIsTheValidatedOrders();
    void medicinesCarryTheirCodesAndTotals();
    void noMedicineGivesOneNomedLine_data();
    void noMedicineGivesOneNomedLine();
    void drugCodesAreCopiedAsTheLibraryGivesThem();
    void patientType_data();
    void patientType();
    void refusedUntilMended_data();
    void refusedUntilMended();
    void refusedExportsWriteNothing_data();
    void refusedExportsWriteNothing();
    void unwritableFileIsReported();
    void readinessOfADraft();
    void attachmentGoesWithTheFile_data();
    void attachmentGoesWithTheFile();
    void refusedAttachmentWritesNeither_data();
    void refusedAttachmentWritesNeither();
    void textsRoundTripUnchanged_data();
    void textsRoundTripUnchanged();
    void schemaErrorsAreNamed();
    void everyActiveLibraryIdIsReachable();
    void everySummaryFlagIsSentOrListed();

private:
    // Stores the full summary with `changes`, with two medicine lines and three orders.
    void storeFull(const QVariantMap &changes = {});
    // The same, exported and read back.
    Cf4Element exportFull(const QVariantMap &changes = {});
    // Exports what is stored; the problems when it was refused.
    Cf4Element exported();

    // Held by pointer so cleanup can reset it and init rebuild it; physicalExamination calls both
    // itself to start over within one test.
    std::unique_ptr<Cf4Fixture> m_fixture;
};

void TestCf4Xml::init()
{
    m_fixture = std::make_unique<Cf4Fixture>();
}

void TestCf4Xml::cleanup()
{
    m_fixture.reset();
}

void TestCf4Xml::storeFull(const QVariantMap &changes)
{
    Cf4Fixture &f = *m_fixture;
    QVariantMap summary = fullSummary;
    // The changes replace fullSummary's keys of the same name; a key given a null QVariant still
    // replaces the stored value.
    summary.insert(changes);
    f.addSummary(summary);
    // 10 × 5.5: the medicine test expects 5.50 and 55.00 for this line.
    f.addLine("PARACETAMOL", f.addLibraryDrug(paracetamol, "PARACETAMOL 500 MG TABLET"), 10, 5.5);
    const QString amoxicillinCode = f.addLibraryDrug(amoxicillin, "AMOXICILLIN 500 MG CAPSULE");
    // The library keeps the unit code as a number.
    f.db.exec("UPDATE LIB_MEDICINE SET UNITCODE = '1' WHERE DRUGCODE = ?", {amoxicillinCode});
    // The unit code above is stored as '1', yet the medicine test expects 00001 for this line, so
    // the export writes it as five digits. This line alone sets its own date and frequency; the
    // others come out as 2021-03-10 and Q6H.
    f.addLine("AMOXICILLIN", amoxicillinCode, 3, 12.25, {{"DATEGENERATED", QDateTime(QDate(2021, 3, 4), QTime(11, 0))}, {"FREQNAME", "TID"}});
    // A cancelled line with its own library entry; it must not reach the file, which holds two
    // lines for this record.
    f.addLine("CANCELLED LINE", f.addLibraryDrug({"CEFUR", "00000", "00750", "00040", "00002", "00050"}, "CEFUROXIME"), 1, 90,
              {{"CANCELLED", "Y"}});
    // Two validated orders stored out of date order, then one not validated and one cancelled; the
    // course in the ward keeps only the first two, sorted by date.
    f.addOrder(QDate(2021, 3, 2), "CBC, URINALYSIS");
    f.addOrder(QDate(2021, 3, 1), "ADMIT TO WARD");
    f.addOrder(QDate(2021, 3, 3), "NOT YET VALIDATED", "N");
    f.addOrder(QDate(2021, 3, 4), "CANCELLED ORDER", "Y", "Y");
}

Cf4Element TestCf4Xml::exported()
{
    // A refusal aborts the whole run with the problem lines, so callers of this expect a written
    // file.
    const Cf4Export::Result result = m_fixture->exportFile();
    if (!result.written)
        qFatal("not written: %s", qPrintable(Cf4Fixture::lines(result.problems).join(" | ")));
    return m_fixture->readFile();
}

Cf4Element TestCf4Xml::exportFull(const QVariantMap &changes)
{
    storeFull(changes);
    return exported();
}

// Exports the full record and validates it with xmllint against the insurer's DTD from the source
// tree, so xmllint has to be installed.
void TestCf4Xml::writtenFileIsValidForTheInsurersSchema()
{
    exportFull();
    QProcess xmllint;
    xmllint.start("xmllint", {"--noout", "--dtdvalid", ZUD_SOURCE_DIR "/forms/cf4xml/insurer/CF4.dtd", m_fixture->path()});
    // waitForFinished also returns false when xmllint could not start, so a missing program fails
    // here with this message.
    QVERIFY2(xmllint.waitForFinished(30000), "xmllint (libxml2-utils) did not run");
    QCOMPARE(xmllint.exitStatus(), QProcess::NormalExit);
    // A non-zero exit code means the file broke the DTD; xmllint's error output becomes the
    // failure message.
    QVERIFY2(xmllint.exitCode() == 0, xmllint.readAllStandardError().constData());

    QFile file(m_fixture->path());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The first line must be the XML declaration naming UTF-8.
    QVERIFY(file.readLine().startsWith(R"(<?xml version="1.0" encoding="UTF-8"?>)"));
}

// Checks the root's identifiers, the order of the sections and the values of the enlistment,
// profile, SOAP and laboratory records of the full record.
void TestCf4Xml::identifiersAndPatient()
{
    const Cf4Element root = exportFull();
    QCOMPARE(root.name, "EPCB");
    QCOMPARE(root.value("pUsername"), "PCB-CERT-0001");
    // The certification id is written the same as the user name.
    QCOMPARE(root.value("pCertificationId"), "PCB-CERT-0001");
    QCOMPARE(root.value("pPassword"), "");
    QCOMPARE(root.value("pHciAccreNo"), "H11012345");
    QCOMPARE(root.value("pHciTransmittalNumber"), "TR-2021-000123");
    // One enlistment, one profile and one SOAP record, so each count is 1.
    for (const char *count : {"pEnlistTotalCnt", "pProfileTotalCnt", "pSoapTotalCnt"})
        QCOMPARE(root.value(count), "1");
    QList<QByteArray> sections;
    for (const Cf4Element &child : root.children)
        sections << child.name;
    // All six sections, in this order, even where they hold only fixed placeholder content.
    QCOMPARE(sections, (QList<QByteArray>{"ENLISTMENTS", "PROFILING", "SOAPS", "COURSEWARDS", "LABRESULTS", "MEDICINES"}));

    const Cf4Element &enlistment = only(root, {"ENLISTMENTS", "ENLISTMENT"});
    // pEffYear is compared with the year at run time; names with & and ' must come back unchanged
    // through the XML escaping.
    const QList<std::pair<QByteArray, QString>> expected = {
        {"pEClaimId", "CLAIM-77"}, {"pEClaimsTransmittalId", "TR-2021-000123"}, {"pHciCaseNo", "C21-0042"},
        {"pHciTransNo", "C21-0042"}, {"pEffYear", QString::number(QDate::currentDate().year())}, {"pEnlistStat", "1"},
        {"pEnlistDate", "2021-03-01"}, {"pPackageType", "A"}, {"pMemPin", "010234567891"}, {"pPatientPin", "010234567891"},
        {"pPatientType", "MM"}, {"pMemLname", "PEÑA & O'BRIEN"}, {"pMemFname", "MARÍA"}, {"pMemDob", "1985-06-15"},
        {"pPatientLname", "PEÑA & O'BRIEN"}, {"pPatientFname", "MARÍA"}, {"pPatientMname", "SANTOS"}, {"pPatientSex", "F"},
        {"pPatientContactno", "NA"}, {"pPatientDob", "1985-06-15"}, {"pPatientAddbrgy", "POBLACION"},
        {"pPatientAddmun", "DAVAO CITY"}, {"pPatientAddprov", "DAVAO DEL SUR"}, {"pPatientAddzipcode", "8000"},
        {"pCivilStatus", "U"}, {"pWithConsent", "X"}, {"pWithLoa", "X"}, {"pWithDisability", "X"}, {"pDependentType", "X"},
        {"pAvailFreeService", "X"}, {"pTransDate", "2021-03-09"}, {"pCreatedBy", "DR. JOSE RIZAL"}, {"pReportStatus", "U"},
        {"pDeficiencyRemarks", ""}};
    // QVERIFY2 names the attribute and the value found, so a failure inside the loop tells which
    // one differs.
    for (const auto &[attribute, value] : expected)
        QVERIFY2(enlistment.value(attribute) == value, attribute + " = " + enlistment.value(attribute).toUtf8());

    const Cf4Element &profile = only(root, {"PROFILING", "PROFILE"});
    QCOMPARE(profile.value("pProfDate"), "2021-03-01");
    QCOMPARE(profile.value("pProfileATC"), "CF4");
    // Born 1985-06-15 and admitted 2021-03-01, before that year's birthday, so 35.
    QCOMPARE(only(profile, {"OINFO"}).value("pPatientAge"), "35");
    // The pertinent past medical history as the summary's text.
    QCOMPARE(only(profile, {"MHSPECIFIC"}).value("pSpecificDesc"), "ASTHMA; DIABETES; ");
    // Every element that carries the case number carries it as its reference number too.
    QList<const Cf4Element *> open{&root};
    // Walks every element with an explicit stack of pointers into root, which stays unchanged
    // during the walk.
    int referenced = 0;
    while (!open.isEmpty()) {
        const Cf4Element *element = open.takeLast();
        for (const Cf4Element &child : element->children)
            open << &child;
        // Only elements with a case number whose schema also declares pHciTransNo must repeat it
        // there.
        if (element->value("pHciCaseNo").isEmpty() || !Cf4Schema::insurer().attributesOf(element->name).contains("pHciTransNo"))
            continue;
        QCOMPARE(element->value("pHciTransNo"), "C21-0042");
        ++referenced;
    }
    // At least six such elements exist; the exact number follows the schema.
    QVERIFY(referenced >= 6);
    QCOMPARE(only(profile, {"ADVICE"}).value("pRemarks"), "NA");
    const Cf4Element &soap = only(root, {"SOAPS", "SOAP"});
    QCOMPARE(soap.value("pSoapDate"), "2021-03-01");
    QCOMPARE(soap.value("pSoapATC"), "CF4");
    // These records carry the fixed values 000 and 0.
    QCOMPARE(only(soap, {"ICDS"}).value("pIcdCode"), "000");
    QCOMPARE(only(soap, {"DIAGNOSTIC"}).value("pDiagnosticId"), "0");
    QCOMPARE(only(soap, {"MANAGEMENT"}).value("pManagementId"), "0");

    const Cf4Element &laboratory = only(root, {"LABRESULTS", "LABRESULT"});
    // Ten laboratory tests, each marked not applicable; sputum also carries X for its data
    // collection.
    QCOMPARE(laboratory.children.size(), 10);
    for (const Cf4Element &test : laboratory.children)
        QCOMPARE(test.value("pIsApplicable"), "N");
    QCOMPARE(only(laboratory, {"SPUTUM"}).value("pDataCollection"), "X");
}

void TestCf4Xml::signsSymptomsAndHistory()
{
    const Cf4Element root = exportFull();
    const Cf4Element &subjective = only(root, {"SOAPS", "SOAP", "SUBJECTIVE"});
    // Cough 9, headache 18, fever 37, pain 38, others X: in the library's order.
    QCOMPARE(subjective.value("pSignsSymptoms"), "9;18;37;38;X");
    QCOMPARE(subjective.value("pPainSite"), "EPIGASTRIC");
    QCOMPARE(subjective.value("pOtherComplaint"), "CHILLS");
    // The chief complaint comes from the admission record; fullSummary holds none.
    QCOMPARE(subjective.value("pChiefComplaint"), "FEVER AND COUGH");
    // CR LF inside the history comes back as stored.
    QCOMPARE(subjective.value("pIllnessHistory"), "FEVER FOR 3 DAYS\r\nWITH CHILLS");
}

void TestCf4Xml::physicalExamination()
{
    const Cf4Element root = exportFull();
    // One PEMISC per ticked box, in system order starting with skin; the chest gives three, for
    // two findings and its others text, and PROFILE and SOAP carry the same list.
    const QStringList expected = {"pSkinId=1", "pHeentId=11", "pChestId=4", "pChestId=5", "pChestId=99",
                                  "pHeartId=5", "pAbdomenId=9", "pNeuroId=6", "pGuId=1"};
    for (const QList<QByteArray> &parent : {QList<QByteArray>{"PROFILING", "PROFILE"}, QList<QByteArray>{"SOAPS", "SOAP"}}) {
        const Cf4Element &record = only(root, parent);
        QCOMPARE(findings(record), expected);
        const Cf4Element &remarks = only(record, {"PESPECIFIC"});
        // Only the chest has an others text, so every other remark attribute is written empty.
        QCOMPARE(remarks.value("pChestRem"), "DULLNESS, RIGHT BASE");
        for (const char *other : {"pSkinRem", "pHeentRem", "pHeartRem", "pAbdomenRem", "pNeuroRem", "pGuRem", "pRectalRem"})
            QCOMPARE(remarks.value(other), "");
        const Cf4Element &vitals = only(record, {"PEPERT"});
        // Height and weight are doubles in the summary: 160.5 stays 160.5 and 55.0 is written as
        // 55; vision is written empty.
        const QList<std::pair<QByteArray, QString>> signs = {{"pSystolic", "120"}, {"pDiastolic", "80"}, {"pHr", "88"},
                                                             {"pRr", "20"},        {"pTemp", "37.8"},    {"pHeight", "160.5"},
                                                             {"pWeight", "55"},    {"pVision", ""}};
        for (const auto &[attribute, value] : signs)
            QCOMPARE(vitals.value(attribute), value);
    }
    QCOMPARE(only(root, {"PROFILING", "PROFILE", "PEGENSURVEY"}).value("pGenSurveyId"), "1");

    // The altered sensorium goes with its description.
    cleanup();
    // Restarts with a fresh fixture so the next record is stored in an empty database.
    init();
    const Cf4Element altered = exportFull({{"GENAWAKE", "N"}, {"GENALTEREDSENSORIUM", "Y"}, {"GENALTEREDSENSORIUMTXT", "DROWSY"}});
    const Cf4Element &survey = only(altered, {"PROFILING", "PROFILE", "PEGENSURVEY"});
    QCOMPARE(survey.value("pGenSurveyId"), "2");
    QCOMPARE(survey.value("pGenSurveyRem"), "DROWSY");

    // Nothing found in a system: the insurer wants every system, and each is named.
    cleanup();
    init();
    QVariantMap nothing;
    // Unticks each system's normal box and the three findings fullSummary ticks, and blanks the
    // chest's others text with spaces, which counts as nothing written.
    for (const Cf4Mapping::ExamSystem &system : Cf4Mapping::examSystems())
        nothing.insert(system.normal.column, "N");
    for (const char *finding : {"CHESTRALES", "CHESTWHEEZING", "ABDTENDER"})
        nothing.insert(finding, "N");
    nothing.insert("CHESOTHERS", "  ");
    storeFull(nothing);
    const Cf4Export::Result refused = m_fixture->exportFile();
    // Every system is then empty, so the export is refused and names all seven, in the same system
    // order as the findings.
    QVERIFY(!refused.written);
    QStringList systems;
    for (const Cf4Problem &problem : refused.problems) {
        if (problem.text == u"nothing is ticked or written")
            systems << problem.place;
    }
    QCOMPARE(systems, (QStringList{"Physical Examination B › SKIN/EXTREMITIES", "Physical Examination A › HEENT",
                                   "Physical Examination A › CHEST/LUNGS", "Physical Examination A › CVS",
                                   "Physical Examination B › ABDOMEN", "Physical Examination B › NEURO-EXAM",
                                   "Physical Examination B › GU (IE)"}));
}

void TestCf4Xml::bloodPressureStatus_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("systolic");
    QTest::addColumn<QString>("diastolic");
    // With W the measured pressure is sent; with N or P the file gets 1/1 or 2/2 in its place,
    // whatever the summary holds.
    QTest::newRow("with BP") << "W" << "120" << "80";
    QTest::newRow("not applicable") << "N" << "1" << "1";
    QTest::newRow("palpatory") << "P" << "2" << "2";
    // A status never chosen is passed as a null QVariant and sends the measured values, as W does.
    QTest::newRow("never chosen") << QString() << "120" << "80";
}

void TestCf4Xml::bloodPressureStatus()
{
    QFETCH(QString, status);
    // A null status becomes a null QVariant rather than an empty string.
    const Cf4Element root = exportFull({{"BPSTATUS", status.isNull() ? QVariant() : QVariant(status)}});
    for (const Cf4Element *vitals : path(root, {"PROFILING", "PROFILE", "PEPERT"}) + path(root, {"SOAPS", "SOAP", "PEPERT"})) {
        QTEST(vitals->value("pSystolic"), "systolic");
        QTEST(vitals->value("pDiastolic"), "diastolic");
    }
}

void TestCf4Xml::obHistory_data()
{
    QTest::addColumn<QVariant>("notApplicable");
    QTest::addColumn<QString>("applicable");
    QTest::addColumn<QString>("lmp");
    QTest::addColumn<QString>("gravidity");
    // OBAPPLICABLE stores a "not applicable" tick: N or NULL makes the history apply, with its LMP
    // and counts sent; Y makes it not apply, and the file gets N, an empty LMP and empty counts
    // although the counts are still stored.
    QTest::newRow("applicable") << QVariant("N") << "Y" << "2021-02-10" << "2";
    QTest::newRow("never ticked") << QVariant() << "Y" << "2021-02-10" << "2";
    // A stale count left in the row is not sent for a history that does not apply.
    QTest::newRow("not applicable") << QVariant("Y") << "N" << "" << "";
}

void TestCf4Xml::obHistory()
{
    QFETCH(QVariant, notApplicable);
    QFETCH(QString, gravidity);
    const Cf4Element root = exportFull({{"OBAPPLICABLE", notApplicable}});
    const Cf4Element &menstrual = only(root, {"PROFILING", "PROFILE", "MENSHIST"});
    QTEST(menstrual.value("pIsApplicable"), "applicable");
    QTEST(menstrual.value("pLastMensPeriod"), "lmp");
    const Cf4Element &pregnancies = only(root, {"PROFILING", "PROFILE", "PREGHIST"});
    QCOMPARE(pregnancies.value("pPregCnt"), gravidity);
    QCOMPARE(pregnancies.value("pDeliveryCnt"), gravidity);
    // Premature is 0 in fullSummary, so it is 0 when the history applies and empty otherwise.
    QCOMPARE(pregnancies.value("pPrematureCnt"), gravidity.isEmpty() ? "" : "0");
    QCOMPARE(pregnancies.value("pLivChildrenCnt"), gravidity);
}

void TestCf4Xml::courseInTheWardIsTheValidatedOrders()
{
    // Another admission's validated order stays out.
    const qint64 other = m_fixture->addAdmission("OTHER");
    // Another admission's validated order on the first day must stay out of this admission's
    // course.
    m_fixture->db.insert("HIS_DOCTORSORDER", {{"HOSPITALRECNO", double(other)}, {"CANCELLED", "N"}, {"VALIDATE", "Y"},
                                              {"DOCTORSORDER", "ELSEWHERE"}, {"DATEORDERED", QDateTime(QDate(2021, 3, 1), QTime(9, 0))}});
    const Cf4Element root = exportFull();
    const QList<const Cf4Element *> course = path(root, {"COURSEWARDS", "COURSEWARD"});
    // Two entries, sorted by date although 2021-03-02 was stored first; the unvalidated and
    // cancelled orders are left out.
    QCOMPARE(course.size(), 2);
    QCOMPARE(course[0]->value("pDateAction"), "2021-03-01");
    QCOMPARE(course[0]->value("pDoctorsAction"), "ADMIT TO WARD");
    QCOMPARE(course[1]->value("pDateAction"), "2021-03-02");
    QCOMPARE(course[1]->value("pDoctorsAction"), "CBC, URINALYSIS");
    // Each course entry also carries the case number.
    QCOMPARE(course[1]->value("pHciCaseNo"), "C21-0042");
}

void TestCf4Xml::medicinesCarryTheirCodesAndTotals()
{
    // Stores the full record, then adds two more paracetamol lines with fractional quantities and
    // prices before exporting.
    storeFull();
    // Prices in centavos, as their column keeps them: the price as it is, the total rounded half
    // away from zero on the decimal (0.5 × 2.01 = 1.005 → 1.01, where doubles give 1.00).
    // tst_cf4rules covers prices of more places.
    const QString paracetamolCode = paracetamol.join(QString());
    m_fixture->addLine("PARACETAMOL DROPS", paracetamolCode, 0.5, 2.01);
    // 3 × 0.12 = 0.36; amoxicillin's 3 × 12.25 gives 36.75.
    m_fixture->addLine("PARACETAMOL SYRUP", paracetamolCode, 3, 0.12);
    const Cf4Element root = exported();
    const QList<const Cf4Element *> lines = path(root, {"MEDICINES", "MEDICINE"});
    // Four lines: the two of storeFull and the two added here; the cancelled line is not among
    // them.
    QCOMPARE(lines.size(), 4);
    const QList<QByteArray> parts = {"pGenericCode", "pSaltCode", "pStrengthCode", "pFormCode", "pUnitCode", "pPackageCode"};
    // One expected line per exported line, in the file's order, which is the order they were added
    // in.
    const struct {
        QStringList code;
        const char *name, *quantity, *price, *total, *frequency, *added;
    } expected[] = {{paracetamol, "PARACETAMOL", "10", "5.50", "55.00", "Q6H", "2021-03-10"},
                    {amoxicillin, "AMOXICILLIN", "3", "12.25", "36.75", "TID", "2021-03-04"},
                    {paracetamol, "PARACETAMOL DROPS", "0.5", "2.01", "1.01", "Q6H", "2021-03-10"},
                    {paracetamol, "PARACETAMOL SYRUP", "3", "0.12", "0.36", "Q6H", "2021-03-10"}};
    for (int k = 0; k < 4; ++k) {
        const Cf4Element &line = *lines[k];
        QCOMPARE(line.value("pDrugCode"), expected[k].code.join(QString()));
        // Six parts of five characters make a 30-character drug code.
        QCOMPARE(line.value("pDrugCode").size(), 30);
        for (int part = 0; part < 6; ++part)
            QCOMPARE(line.value(parts[part]), expected[k].code[part]);
        QCOMPARE(line.value("pGenericName"), expected[k].name);
        QCOMPARE(line.value("pQuantity"), expected[k].quantity);
        QCOMPARE(line.value("pActualUnitPrice"), expected[k].price);
        QCOMPARE(line.value("pTotalAmtPrice"), expected[k].total);
        QCOMPARE(line.value("pInstructionFrequency"), expected[k].frequency);
        QCOMPARE(line.value("pRoute"), "ORAL");
        QCOMPARE(line.value("pInstructionStrength"), "500 MG TABLET(s)");
        QCOMPARE(line.value("pDateAdded"), expected[k].added);
        QCOMPARE(line.value("pModule"), "CF4");
        QCOMPARE(line.value("pIsApplicable"), "Y");
    }
}

void TestCf4Xml::noMedicineGivesOneNomedLine_data()
{
    // An empty category leaves the summary without a category flag; the other rows tick OPD, NB or
    // WB in it.
    QTest::addColumn<QString>("category");
    QTest::newRow("empty record") << QString();
    QTest::newRow("OPD/hemodialysis") << "OPD";
    QTest::newRow("newborn package") << "NB";
    QTest::newRow("well-baby") << "WB";
}

void TestCf4Xml::noMedicineGivesOneNomedLine()
{
    QFETCH(QString, category);
    Cf4Fixture &f = *m_fixture;
    QVariantMap summary = fullSummary;
    if (!category.isEmpty())
        summary.insert(category, "Y");
    f.addSummary(summary);
    f.addOrder(QDate(2021, 3, 1), "ADMIT TO WARD");
    // A cancelled line is no line of the record.
    f.addLine("PARACETAMOL", f.addLibraryDrug(paracetamol, "PARACETAMOL"), 10, 5.5, {{"CANCELLED", "Y"}});
    // The only line is cancelled and does not count, so the record has no medicine and the export
    // still writes.
    const Cf4Export::Result result = f.exportFile();
    QVERIFY2(result.written, qPrintable(Cf4Fixture::lines(result.problems).join('\n')));

    const Cf4Element root = f.readFile();
    const QList<const Cf4Element *> lines = path(root, {"MEDICINES", "MEDICINE"});
    // Exactly one NOMED line, for every category and for the empty record alike.
    QCOMPARE(lines.size(), 1);
    const Cf4Element &line = *lines.first();
    // NOMED padded with 25 zeros gives the 30 characters of a drug code.
    QCOMPARE(line.value("pDrugCode"), "NOMED" + QString(25, u'0'));
    QCOMPARE(line.value("pGenericCode"), "NOMED");
    for (const char *part : {"pSaltCode", "pStrengthCode", "pFormCode", "pUnitCode", "pPackageCode"})
        QCOMPARE(line.value(part), "00000");
    QCOMPARE(line.value("pGenericName"), "DRUGS AND MEDICINES NOT NEEDED DURING THIS PARTICULAR EPISODE OF CARE");
    // The insurer's values for no medicine.
    QCOMPARE(line.value("pRoute"), "-");
    QCOMPARE(line.value("pQuantity"), "0");
    QCOMPARE(line.value("pTotalAmtPrice"), "0.00");
    QCOMPARE(line.value("pInstructionFrequency"), "-");
    QCOMPARE(line.value("pIsApplicable"), "N");
    QCOMPARE(line.value("pDateAdded"), "2021-03-10");
}

void TestCf4Xml::drugCodesAreCopiedAsTheLibraryGivesThem()
{
    // Two codes of the insurer's library that break its pattern: one of 25 characters (no form
    // code), one whose form and strength codes stand the other way round.
    storeFull();
    Cf4Fixture &f = *m_fixture;
    // Put straight into LIB_MEDICINE: this code has 25 characters and an empty form code.
    f.db.insert("LIB_MEDICINE", {{"DRUGCODE", "LOSA100000014650000000000"}, {"GENCODE", "LOSA1"}, {"SALTCODE", "00000"},
                                 {"STRENGTHCODE", "01465"}, {"FORMCODE", ""}, {"UNITCODE", "00000"}, {"PACKAGECODE", "00000"}});
    // Here the strength column holds 00082 and the form column CREA3, the other way round from
    // their places inside the drug code.
    f.db.insert("LIB_MEDICINE", {{"DRUGCODE", "TOLNA00000CREA30008200227TUB01"}, {"GENCODE", "TOLNA"}, {"SALTCODE", "00000"},
                                 {"STRENGTHCODE", "00082"}, {"FORMCODE", "CREA3"}, {"UNITCODE", "00227"}, {"PACKAGECODE", "TUB01"}});
    f.addLine("LOSARTAN", "LOSA100000014650000000000", 30, 12);
    f.addLine("TOLNAFTATE", "TOLNA00000CREA30008200227TUB01", 1, 95.5);
    const Cf4Element root = exported();
    const QList<const Cf4Element *> lines = path(root, {"MEDICINES", "MEDICINE"});
    // Four lines: storeFull's two, then these two in the order added.
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines[2]->value("pDrugCode"), "LOSA100000014650000000000");
    QCOMPARE(lines[2]->value("pFormCode"), "");
    QCOMPARE(lines[3]->value("pDrugCode"), "TOLNA00000CREA30008200227TUB01");
    // Strength and form come from the library's columns, not from their places in the code.
    QCOMPARE(lines[3]->value("pStrengthCode"), "00082");
    QCOMPARE(lines[3]->value("pFormCode"), "CREA3");
}

void TestCf4Xml::patientType_data()
{
    QTest::addColumn<QVariant>("patient"); // PHICPATIDNO
    QTest::addColumn<QVariant>("member");  // PHICIDNO
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("patientPin");
    QTest::addColumn<QString>("memberPin");
    // The patient's dashed number is written as twelve digits; when it equals the member's, the
    // type is MM.
    QTest::newRow("the member") << QVariant("01-023456789-1") << QVariant("010234567891") << "MM" << "010234567891" << "010234567891";
    // Different numbers make a dependent, DD, with each PIN keeping its own digits.
    QTest::newRow("a dependent") << QVariant("02-000000001-7") << QVariant("01-023456789-1") << "DD" << "020000000017" << "010234567891";
    // The insurer: a dependent without a number of their own goes with the member's.
    QTest::newRow("a dependent without a number") << QVariant() << QVariant("01 023456789 1") << "DD" << "010234567891" << "010234567891";
    // In the row above, a patient without a number becomes a dependent whose PINs both take the
    // member's number, with the spaces removed. In this row, without a member's number the patient
    // counts as the member, and the patient's PIN fills both.
    QTest::newRow("no member's number beside") << QVariant("010234567891") << QVariant() << "MM" << "010234567891" << "010234567891";
}

void TestCf4Xml::patientType()
{
    QFETCH(QVariant, patient);
    QFETCH(QVariant, member);
    // Updates every admission row before the record is stored; the fixture's admission already
    // exists when the test starts.
    m_fixture->db.exec("UPDATE HIS_HOSPITALRECORD SET PHICPATIDNO = ?, PHICIDNO = ?", {patient, member});
    const Cf4Element root = exportFull();
    for (const QList<QByteArray> &at : {QList<QByteArray>{"ENLISTMENTS", "ENLISTMENT"}, QList<QByteArray>{"PROFILING", "PROFILE"},
                                        QList<QByteArray>{"SOAPS", "SOAP"}}) {
        // ENLISTMENT, PROFILE and SOAP must all carry the same type and PINs.
        const Cf4Element &record = only(root, at);
        QTEST(record.value("pPatientType"), "type");
        QTEST(record.value("pPatientPin"), "patientPin");
        QTEST(record.value("pMemPin"), "memberPin");
    }
}

void TestCf4Xml::refusedUntilMended_data()
{
    QTest::addColumn<QStringList>("fault"); // statements that put the fault into the stored record
    QTest::addColumn<QString>("problem");   // how the refusal tells it
    QTest::addColumn<QStringList>("mend");  // statements that mend it
    QTest::addColumn<QString>("element");   // where the mended value goes: "PATH/TO/ELEMENT@attribute"
    QTest::addColumn<QString>("value");

    const auto row = [](const char *name, const QString &fault, const QString &problem, const QString &mend, const QString &element,
                        const QString &value) {
        // fault and mend are split on '|', so one row may hold several statements, and a '|'
        // inside a statement would split it too.
        QTest::newRow(name) << fault.split(u'|') << problem << mend.split(u'|') << element << value;
    };
    const QString summary = QStringLiteral("UPDATE HIS_PHICCF4 SET ");
    const QString admission = QStringLiteral("UPDATE HIS_HOSPITALRECORD SET ");
    // With no PIN at all the export is refused; giving both the same dashed number mends it, and
    // the file holds its twelve digits.
    row("no PIN", admission + "PHICIDNO = NULL, PHICPATIDNO = ''",
        "Admission record › PhilHealth number (PIN) of the patient: neither the patient nor the member has a PhilHealth number",
        admission + "PHICIDNO = '04-757100007-0', PHICPATIDNO = '04-757100007-0'", "SOAPS/SOAP@pPatientPin", "047571000070");
    // One digit short: the message quotes the eleven digits left once the dashes are gone,
    // 04757100000.
    row("a PIN too short", admission + "PHICPATIDNO = '04-75710000-0'",
        "Admission record › PhilHealth number (PIN) of the patient: \"04757100000\" is not a number of 12 digits",
        admission + "PHICPATIDNO = '04-757100007-0'", "ENLISTMENTS/ENLISTMENT@pPatientPin", "047571000070");
    row("chief complaint N/A", admission + "CHIEFCOMPLAINT = 'N/A'",
        "Reason for Admission › Chief Complaint: \"N/A\" is not acceptable to the insurer",
        admission + "CHIEFCOMPLAINT = 'FEVER'", "SOAPS/SOAP/SUBJECTIVE@pChiefComplaint", "FEVER");
    row("history none", summary + "HISTORYOFPRESENTILLNESS = 'none'",
        "Reason for Admission › History of Present Illness: \"none\" is not acceptable",
        summary + "HISTORYOFPRESENTILLNESS = 'FEVER FOR 3 DAYS'", "SOAPS/SOAP/SUBJECTIVE@pIllnessHistory", "FEVER FOR 3 DAYS");
    // The chest's others text is refused for the same kind of words as the complaint and the
    // history.
    row("finding remark not applicable", summary + "CHESOTHERS = 'Not applicable'",
        "Physical Examination A › CHEST/LUNGS › Others: \"Not applicable\" is not acceptable",
        summary + "CHESOTHERS = 'DULLNESS'", "SOAPS/SOAP/PESPECIFIC@pChestRem", "DULLNESS");
    row("past history empty", summary + "PERTINENTMEDHISTORY = NULL",
        "Reason for Admission › Pertinent Past Medical History: nothing is ticked",
        summary + "PERTINENTMEDHISTORY = 'ASTHMA; '", "PROFILING/PROFILE/MHSPECIFIC@pSpecificDesc", "ASTHMA; ");
    // Once mended, 2,000 characters pass exactly at the limit.
    row("history too long", summary + "HISTORYOFPRESENTILLNESS = '" + QString(4991, u'H') + "'",
        "Reason for Admission › History of Present Illness: 4,991 characters; the insurer takes at most 2,000",
        summary + "HISTORYOFPRESENTILLNESS = '" + QString(2000, u'H') + "'", "SOAPS/SOAP/SUBJECTIVE@pIllnessHistory", QString(2000, u'H'));
    row("heart rate with decimals", summary + "VITALHR = '88.5'",
        "Physical Examination A › VITAL SIGNS › HR: \"88.5\" is not a whole number of at most 3 digits (no decimals)",
        summary + "VITALHR = '88'", "SOAPS/SOAP/PEPERT@pHr", "88");
    row("respiratory rate with decimals", summary + "VITALRR = '20.0'",
        "Physical Examination A › VITAL SIGNS › RR: \"20.0\" is not a whole number of at most 3 digits (no decimals)",
        summary + "VITALRR = '20'", "PROFILING/PROFILE/PEPERT@pRr", "20");
    row("temperature too long", summary + "VITALTEMP = '37.85'",
        "Physical Examination A › VITAL SIGNS › Temp: \"37.85\" has more than the 4 characters the insurer takes",
        summary + "VITALTEMP = '37.9'", "SOAPS/SOAP/PEPERT@pTemp", "37.9");
    row("pain without its site", summary + "PAIN_SITE = NULL",
        "Pertinent Signs and Symptoms / ROS › Pain: ticked without the site of the pain",
        summary + "PAIN_SITE = 'EPIGASTRIC'", "SOAPS/SOAP/SUBJECTIVE@pPainSite", "EPIGASTRIC");
    // Mended by unticking Others rather than writing a text, so X drops out of pSignsSymptoms.
    row("others without text", summary + "PERTINENT_OTHERS_STATE = ' '",
        "Pertinent Signs and Symptoms / ROS › Others: ticked without saying which",
        summary + "PERTINENT_OTHERS = 'N'", "SOAPS/SOAP/SUBJECTIVE@pSignsSymptoms", "9;18;37;38");
    // With no validated order the export is refused; validating one order lets it through into the
    // course.
    row("no validated order", "UPDATE HIS_DOCTORSORDER SET VALIDATE = 'N'",
        "Doctors Order: no validated order with a date; the insurer needs the course in the ward",
        "UPDATE HIS_DOCTORSORDER SET VALIDATE = 'Y' WHERE DOCTORSORDER = 'CBC, URINALYSIS'", "COURSEWARDS/COURSEWARD@pDoctorsAction",
        "CBC, URINALYSIS");
    // A sensorium text without its tick is refused; ticking Altered sensorium sends the text as
    // the survey's remark.
    row("altered sensorium text, nothing ticked", summary + "GENAWAKE = 'N', GENALTEREDSENSORIUMTXT = 'DROWSY'",
        "Physical Examination A › GENERAL SURVEY: neither \"Awake and alert\" nor \"Altered sensorium\" is ticked",
        summary + "GENALTEREDSENSORIUM = 'Y'", "PROFILING/PROFILE/PEGENSURVEY@pGenSurveyRem", "DROWSY");
    row("not discharged", admission + "DATETIMEDISCHARGED = NULL",
        "Admission record › Date discharged: the patient is not discharged yet",
        admission + "DATETIMEDISCHARGED = '2021-03-09 10:00:00'", "ENLISTMENTS/ENLISTMENT@pTransDate", "2021-03-09");
    // A cancelled admission is refused; undoing the cancel lets the same record export.
    row("cancelled admission", admission + "CANCELLED = 'Y'",
        "Admission record › Cancelled: the admission was cancelled: its clinical summary cannot go with a claim",
        admission + "CANCELLED = 'N'", "ENLISTMENTS/ENLISTMENT@pHciCaseNo", "C21-0042");
    // QChar(7) goes into the SQL literal itself, so the stored text holds the control character.
    row("control character", summary + "HISTORYOFPRESENTILLNESS = 'FEVER" + QChar(7) + " FOR 3 DAYS'",
        "Reason for Admission › History of Present Illness: holds a control character (U+0007) that the file cannot carry; "
        "retype the text without it",
        summary + "HISTORYOFPRESENTILLNESS = 'FEVER FOR 3 DAYS'", "SOAPS/SOAP/SUBJECTIVE@pIllnessHistory", "FEVER FOR 3 DAYS");
}

void TestCf4Xml::refusedUntilMended()
{
    QFETCH(QStringList, fault);
    QFETCH(QString, problem);
    QFETCH(QStringList, mend);
    QFETCH(QString, element);
    Cf4Fixture &f = *m_fixture;
    // The complete record is stored first, then broken by the row's statements.
    storeFull();
    for (const QString &statement : fault)
        f.db.exec(statement);
    const Cf4Export::Result refused = f.exportFile();
    QVERIFY(!refused.written);
    // A refused export leaves no file at the fixture's path.
    QVERIFY(!QFile::exists(f.path()));
    const QStringList told = Cf4Fixture::lines(refused.problems);
    // The expected text must begin one of the told lines, place and message together.
    QVERIFY2(std::any_of(told.cbegin(), told.cend(), [&](const QString &line) { return line.startsWith(problem); }),
             qPrintable(told.join('\n')));

    for (const QString &statement : mend)
        f.db.exec(statement);
    const Cf4Element root = exported();
    // The element column is "A/B/C@attribute": the part before @ is the path, the part after it
    // the attribute.
    const QStringList names = element.section(u'@', 0, 0).split(u'/');
    QList<QByteArray> at;
    for (const QString &name : names)
        at << name.toLatin1();
    const QList<const Cf4Element *> found = path(root, at);
    QVERIFY(!found.isEmpty());
    // The first element found on the path is compared with the row's value.
    QTEST(found.first()->value(element.section(u'@', 1).toLatin1()), "value");
}

void TestCf4Xml::refusedExportsWriteNothing_data()
{
    QTest::addColumn<QVariantMap>("summary");
    QTest::addColumn<QString>("lineCode"); // a medicine line's drug code; none when empty
    QTest::addColumn<QStringList>("libraryParts"); // the codes of the library's entry of that drug code; none when empty
    QTest::addColumn<QString>("expected");
    const QStringList none;

    QVariantMap draft = fullSummary;
    draft.insert("CF4POSTED", "N");
    QTest::newRow("draft") << draft << QString() << none << "The clinical summary is not posted";
    // An empty map makes the test store no summary at all.
    QTest::newRow("no summary") << QVariantMap() << QString() << none << "This admission has no clinical summary.";
    // A medicine typed in by hand gets a code of the program's own, not the insurer's, and no codes.
    QTest::newRow("hand-typed medicine")
        << fullSummary << "AMOXI00000" << QStringList(6, QString())
        << "Drugs and Medicine › AMOXICILLIN (HAND-TYPED): not yet tagged with a drug code of the insurer's library (its code is \"AMOXI00000\")";
    // The hand-typed code gets a library entry whose six parts are all empty; the unknown code
    // gets no entry at all. Both lines are refused as not tagged.
    QTest::newRow("code unknown to the library") << fullSummary << "ZZZZZ0000000000000000000000000" << none
                                                 << "not yet tagged with a drug code of the insurer's library (its code is "
                                                    "\"ZZZZZ0000000000000000000000000\")";
    QVariantMap both = fullSummary;
    both.insert("CVSMURMUR", "Y");
    // Ticking a murmur beside the CVS normal box, which fullSummary already ticks, refuses the
    // export.
    QTest::newRow("normal and a finding") << both << QString() << none
                                          << "Physical Examination A › CVS: \"Essentially normal\" is ticked together with findings";
    QVariantMap normalWithText = fullSummary;
    normalWithText.insert("HEENOTH", "PTERYGIUM");
    QTest::newRow("normal and an others text") << normalWithText << QString() << none
                                               << "Physical Examination A › HEENT: \"Essentially normal\" is ticked";
    QVariantMap awake = fullSummary;
    awake.insert("GENALTEREDSENSORIUM", "Y");
    QTest::newRow("awake and altered") << awake << QString() << none
                                       << "Physical Examination A › GENERAL SURVEY: \"Awake and alert\" is ticked together";
    QTest::newRow("sex not recorded") << fullSummary << QString() << none << "Admission record › Sex: recorded neither as MALE nor as FEMALE";
    QVariantMap wellBaby = fullSummary;
    wellBaby.insert("WB", "Y");
    // Well-baby says no medicine is needed, yet one paracetamol line is added, and the message
    // counts it.
    QTest::newRow("no-medicine category with lines")
        << wellBaby << paracetamol.join(QString()) << none
        << "Drugs and Medicine › Well-baby: ticked (no medicine needed), but the medicine record has 1 line(s)";
}

void TestCf4Xml::refusedExportsWriteNothing()
{
    QFETCH(QVariantMap, summary);
    QFETCH(QString, lineCode);
    QFETCH(QStringList, libraryParts);
    QFETCH(QString, expected);
    Cf4Fixture &f = *m_fixture;
    if (!summary.isEmpty())
        f.addSummary(summary);
    // The sex row is recognized by its expected text, and the admission's SEX is cleared for it.
    if (expected.contains("Sex"))
        f.db.exec("UPDATE HIS_HOSPITALRECORD SET SEX = NULL");
    // The paracetamol library entry is stored for every row, so the well-baby line finds its code.
    f.addLibraryDrug(paracetamol, "PARACETAMOL");
    if (!libraryParts.isEmpty()) {
        const QStringList columns = {"GENCODE", "SALTCODE", "STRENGTHCODE", "FORMCODE", "UNITCODE", "PACKAGECODE"};
        QVariantMap entry = {{"DRUGCODE", lineCode}, {"DRUGDESCRIPTION", "IN THE LIBRARY"}};
        // An empty part is inserted as a null QVariant, not an empty string.
        for (int k = 0; k < 6; ++k)
            entry.insert(columns[k], libraryParts[k].isEmpty() ? QVariant() : QVariant(libraryParts[k]));
        f.db.insert("LIB_MEDICINE", entry);
    }
    if (!lineCode.isEmpty())
        f.addLine(lineCode.startsWith("AMOXI") ? "AMOXICILLIN (HAND-TYPED)" : "SOME DRUG", lineCode, 2, 10);
    // A file of an earlier export stays as it was.
    QFile earlier(f.path());
    // A file of the same name exists before the export and must hold the same bytes after the
    // refusal.
    QVERIFY(earlier.open(QIODevice::WriteOnly));
    earlier.write("earlier");
    earlier.close();

    const Cf4Export::Result result = f.exportFile();
    QVERIFY(!result.written);
    const QStringList told = Cf4Fixture::lines(result.problems);
    QVERIFY2(std::any_of(told.cbegin(), told.cend(), [&](const QString &problem) { return problem.contains(expected); }),
             qPrintable(told.join('\n')));
    QVERIFY(earlier.open(QIODevice::ReadOnly));
    QCOMPARE(earlier.readAll(), "earlier");
    // Afterwards the output folder holds only cf4.xml, so the refused export left no other file
    // behind.
    QCOMPARE(QDir(f.out.path()).entryList(QDir::Files), QStringList{"cf4.xml"});
}

void TestCf4Xml::unwritableFileIsReported()
{
    Cf4Fixture &f = *m_fixture;
    storeFull();
    // A path inside a folder that does not exist, so the file cannot be created.
    const QString missingFolder = f.out.filePath("no such folder/cf4.xml");
    // Calls Cf4Export::run directly with that path instead of the fixture's own.
    const Cf4Export::Result refused = Cf4Export::run(f.dm, f.admission, f.claim, missingFolder);
    QVERIFY(!refused.written);
    // Exactly one problem, naming the path, with the reason after the colon.
    QCOMPARE(refused.problems.size(), 1);
    QVERIFY2(refused.problems.first().line().startsWith("The file " + missingFolder + " cannot be written: "),
             qPrintable(refused.problems.first().line()));
    // Once the folder is there, the same export writes.
    QVERIFY(QDir(f.out.path()).mkdir("no such folder"));
    QVERIFY(Cf4Export::run(f.dm, f.admission, f.claim, missingFolder).written);
    QVERIFY(QFile::exists(missingFolder));
}

void TestCf4Xml::readinessOfADraft()
{
    Cf4Fixture &f = *m_fixture;
    // A draft with the pain site cleared and a heart rate with decimals.
    storeFull({{"CF4POSTED", "N"}, {"PAIN_SITE", QVariant()}, {"VITALHR", "88.5"}});
    // readiness checks the draft as it stands and does not refuse it for being a draft.
    const Cf4Problems problems = Cf4Export::readiness(f.dm, f.admission, f.claim);
    // Both problems, heart rate first, then pain.
    QCOMPARE(Cf4Fixture::lines(problems),
             (QStringList{"Physical Examination A › VITAL SIGNS › HR: \"88.5\" is not a whole number of at most 3 digits (no decimals)",
                          "Pertinent Signs and Symptoms / ROS › Pain: ticked without the site of the pain"}));
    QCOMPARE(problems[0].tab, 2);
    // Each problem carries its tab, 2 for the heart rate and 1 for the pain; exporting the same
    // draft reports only that it is not posted.
    QCOMPARE(problems[1].tab, 1);
    // The export of the same draft is refused for being a draft, before anything else.
    QCOMPARE(Cf4Fixture::lines(f.exportFile().problems),
             QStringList{"The clinical summary is not posted: only a posted summary can be exported."});

    // Mending both values in the stored summary leaves readiness without any problem.
    f.db.exec("UPDATE HIS_PHICCF4 SET PAIN_SITE = 'EPIGASTRIC', VITALHR = '88'");
    QCOMPARE(Cf4Fixture::lines(Cf4Export::readiness(f.dm, f.admission, f.claim)), QStringList());
}

void TestCf4Xml::attachmentGoesWithTheFile_data()
{
    QTest::addColumn<int>("padding");
    // The padding goes through the data column as an int and is cast back to
    // Cf4Attachment::Padding.
    QTest::newRow("zero padding") << int(Cf4Attachment::Padding::Zero);
    QTest::newRow("PKCS#7") << int(Cf4Attachment::Padding::Pkcs7);
}

void TestCf4Xml::attachmentGoesWithTheFile()
{
    QFETCH(int, padding);
    Cf4Fixture &f = *m_fixture;
    const TestInsurer insurer;
    const QString certificate = f.out.filePath("insurer.pem");
    QFile pem(certificate);
    QVERIFY(pem.open(QIODevice::WriteOnly));
    // The certificate is valid from a day ago to two years ahead, so it is current when the export
    // reads it.
    pem.write(insurer.certificate(QDateTime::currentDateTimeUtc().addDays(-1), QDateTime::currentDateTimeUtc().addYears(2)));
    pem.close();
    storeFull();

    const Cf4Export::Result result = f.exportFile(Cf4Export::Attachment{certificate, Cf4Attachment::Padding(padding)});
    QVERIFY2(result.written, qPrintable(Cf4Fixture::lines(result.problems).join('\n')));
    // The attachment lies beside the file, with .enc added to its name.
    QCOMPARE(result.attachmentPath, f.path() + ".enc");
    QFile xml(f.path()), enc(result.attachmentPath);
    QVERIFY(xml.open(QIODevice::ReadOnly) && enc.open(QIODevice::ReadOnly));
    const QByteArray file = xml.readAll();
    // open reads the attachment as the test insurer and gives the decrypted bytes, their hash and
    // MIME type, or an error text.
    const TestInsurer::Opened opened = insurer.open(enc.readAll());
    QVERIFY2(opened.error.isEmpty(), qPrintable(opened.error));
    // The padding added before encryption is removed with the matching helper before the
    // comparison.
    const QByteArray decrypted = Cf4Attachment::Padding(padding) == Cf4Attachment::Padding::Pkcs7 ? TestInsurer::withoutPkcs7(opened.decrypted)
                                                                                                  : TestInsurer::withoutZeros(opened.decrypted);
    QCOMPARE(decrypted, file); // byte for byte, as the insurer compares them
    // The hash carried with the attachment is the hex SHA-256 of the written XML file.
    QCOMPARE(opened.hash.toLatin1(), QCryptographicHash::hash(file, QCryptographicHash::Sha256).toHex());
    QCOMPARE(opened.mimeType, "text/xml");

    // A later export without the attachment takes the earlier one away: it no longer matches.
    f.db.exec("UPDATE HIS_PHICCF4 SET VITALHR = '90'");
    // The changed heart rate makes this export differ, and exporting without an attachment deletes
    // the earlier .enc.
    QVERIFY(f.exportFile().written);
    QVERIFY(!QFile::exists(result.attachmentPath));
}

void TestCf4Xml::refusedAttachmentWritesNeither_data()
{
    QTest::addColumn<QString>("certificate"); // "valid", "expired", "unset" or "missing"
    QTest::addColumn<bool>("blocked");        // the attachment's path is taken by a folder
    QTest::addColumn<QString>("problem");
    QTest::newRow("expired certificate") << "expired" << false
                                         << "config.txt › the line \"insurer-certificate:\": The insurer's certificate has expired (valid from";
    QTest::newRow("no certificate set") << "unset" << false << "config.txt › the line \"insurer-certificate:\": the insurer's certificate is not set";
    QTest::newRow("certificate not there") << "missing" << false << "cannot be read";
    QTest::newRow("attachment cannot be written") << "valid" << true << "cf4.xml.enc cannot be written";
}

void TestCf4Xml::refusedAttachmentWritesNeither()
{
    QFETCH(QString, certificate);
    QFETCH(bool, blocked);
    QFETCH(QString, problem);
    Cf4Fixture &f = *m_fixture;
    const TestInsurer insurer;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QString file = f.out.filePath("insurer.pem");
    QFile pem(file);
    QVERIFY(pem.open(QIODevice::WriteOnly));
    // The expired certificate was valid from two years ago until yesterday; every other row gets
    // one valid from yesterday for a year.
    pem.write(certificate == u"expired" ? insurer.certificate(now.addYears(-2), now.addDays(-1)) : insurer.certificate(now.addDays(-1), now.addYears(1)));
    pem.close();
    // Unset clears the path and missing points it at a file never written; in both rows the pem
    // file itself stays in the folder.
    if (certificate == u"unset")
        file.clear();
    if (certificate == u"missing")
        file = f.out.filePath("nowhere.pem");
    // A folder named cf4.xml.enc keeps the attachment from being written while the certificate is
    // fine.
    if (blocked)
        QVERIFY(QDir(f.out.path()).mkdir("cf4.xml.enc"));
    QFile earlier(f.path());
    QVERIFY(earlier.open(QIODevice::WriteOnly));
    earlier.write("earlier");
    earlier.close();
    // The earlier cf4.xml exists before the record is stored and exported.
    storeFull();

    const Cf4Export::Result refused = f.exportFile(Cf4Export::Attachment{file, Cf4Attachment::Padding::Zero});
    QVERIFY(!refused.written);
    const QString told = Cf4Fixture::lines(refused.problems).join('\n');
    QVERIFY2(told.contains(problem), qPrintable(told));
    QVERIFY(earlier.open(QIODevice::ReadOnly));
    QCOMPARE(earlier.readAll(), "earlier");
    // isFile rather than exists, since in the blocked row a folder of that name is there.
    QCOMPARE(QFileInfo(f.path() + ".enc").isFile(), false);
    // Files only: cf4.xml with its earlier bytes and the certificate; the blocking folder is not
    // listed.
    QCOMPARE(QDir(f.out.path()).entryList(QDir::Files), (QStringList{"cf4.xml", "insurer.pem"}));
}

void TestCf4Xml::textsRoundTripUnchanged_data()
{
    QTest::addColumn<QString>("text");
    // Ampersands, quotes, angle brackets, line endings and text beyond Latin must all come back
    // unchanged through the XML.
    QTest::newRow("name") << "PEÑA & O'BRIEN";
    QTest::newRow("markup") << "<b>\"QUOTED\" & 'SINGLE'</b> > 3";
    QTest::newRow("line breaks and tabs") << "LINE ONE\r\nLINE TWO\n\tINDENTED";
    QTest::newRow("beyond Latin") << "NGỌC — 日本 ✓";
}

void TestCf4Xml::textsRoundTripUnchanged()
{
    QFETCH(QString, text);
    Cf4Fixture &f = *m_fixture;
    // Last name and chief complaint come from the admission row and the history from the summary,
    // so both sources go through the writer.
    f.db.exec("UPDATE HIS_HOSPITALRECORD SET LASTNAME = ?, CHIEFCOMPLAINT = ? WHERE ID = ?", {text, text, f.admission});
    const Cf4Element root = exportFull({{"HISTORYOFPRESENTILLNESS", text}});
    QCOMPARE(only(root, {"ENLISTMENTS", "ENLISTMENT"}).value("pPatientLname"), text);
    const Cf4Element &subjective = only(root, {"SOAPS", "SOAP", "SUBJECTIVE"});
    QCOMPARE(subjective.value("pChiefComplaint"), text);
    QCOMPARE(subjective.value("pIllnessHistory"), text);
}

void TestCf4Xml::schemaErrorsAreNamed()
{
    const Cf4Schema &schema = Cf4Schema::insurer();
    // Attributes come in declared order, pSystolic first in PEPERT, and EPCB declares nine.
    QCOMPARE(schema.attributesOf("PEPERT").first(), "pSystolic");
    QCOMPARE(schema.attributesOf("EPCB").size(), 9);

    Cf4Element root{"EPCB", {}, {}};
    // The schema refuses this pPatientSex value and does not declare pNotDeclared, and the root
    // lacks every section after ENLISTMENTS.
    root.add("ENLISTMENTS").add("ENLISTMENT").set("pPatientSex", "X").set("pNotDeclared", "1");
    // write still gives XML alongside its errors, as the last check shows.
    const Cf4Schema::Written written = schema.write(root);
    const QString errors = written.errors.join('\n');
    QVERIFY2(errors.contains("pPatientSex"), qPrintable(errors));
    QVERIFY2(errors.contains("pNotDeclared"), qPrintable(errors));
    QVERIFY2(errors.contains("EPCB"), qPrintable(errors)); // the sections after ENLISTMENTS are missing
    // Every declared attribute is written, the ones not given as empty strings.
    QVERIFY(written.xml.contains(R"(pEClaimId="")"));
}

void TestCf4Xml::everyActiveLibraryIdIsReachable()
{
    // What the mapping can send, by library.
    QHash<QString, QSet<QString>> sent;
    QStringList mappedColumns;
    // Collects, for each library, every id the mapping can send, and every summary column it
    // reads.
    for (const Cf4Mapping::Code &sign : Cf4Mapping::symptoms()) {
        sent["symptoms"] << sign.id;
        mappedColumns << sign.column;
    }
    for (const Cf4Mapping::ExamSystem &system : Cf4Mapping::examSystems()) {
        // Each exam system can send its normal id and the shared othersId besides its findings.
        sent[system.library] << system.normal.id << Cf4Mapping::othersId;
        mappedColumns << system.normal.column << system.others;
        for (const Cf4Mapping::Code &finding : system.findings) {
            sent[system.library] << finding.id;
            mappedColumns << finding.column;
        }
    }
    const Cf4Libraries &libraries = Cf4Libraries::insurer();
    // The number of library entries is pinned at 123, so an entry added or removed fails here
    // first.
    QCOMPARE(libraries.entries().size(), 123);
    for (const Cf4Libraries::Entry &entry : libraries.entries()) {
        // Every library in the list must be one the mapping sends ids to.
        QVERIFY2(sent.contains(entry.library), qPrintable(entry.library));
        // Active ids must be sendable; deactivated ones must not be.
        if (entry.active)
            QVERIFY2(sent[entry.library].contains(entry.id), qPrintable(entry.library + ' ' + entry.id + ' ' + entry.description));
        else
            QVERIFY2(!sent[entry.library].contains(entry.id), qPrintable("deactivated " + entry.library + ' ' + entry.id));
    }
    // Each column sent is a box or text of the summary window, and each box of the sign and
    // examination tabs is sent (the general survey has its own codes).
    QStringList boxes;
    for (const SummaryCatalogue::CheckItem &sign : SummaryCatalogue::signs())
        boxes << sign.column;
    for (const SummaryCatalogue::ExamSystem &system : SummaryCatalogue::examSystems()) {
        // The system numbered 3 is left out of the boxes, so the mapping must not list its columns
        // either.
        if (system.number == 3)
            continue;
        boxes << system.normal.column << system.others;
        for (const SummaryCatalogue::CheckItem &finding : system.findings)
            boxes << finding.column;
    }
    // Both lists are sorted and compared whole, so a column missing, extra or listed twice on
    // either side fails.
    boxes.sort();
    mappedColumns.sort();
    QCOMPARE(mappedColumns, boxes);
}

// Checks that every one-character flag of the summary is accounted for exactly once, and that each
// listed name is still a flag.
void TestCf4Xml::everySummaryFlagIsSentOrListed()
{
    // The summary's flags the file does not carry, and why.
    const QStringList notSent = {
        // The past medical history: the file codes it with a disease library the form does not use.
        "PMH_ASTHMA", "PMH_CANCERTUMOR", "PMH_CHRONICCOUGH", "PMH_DIABETES", "PMH_ENDOCRINE", "PMH_EYEPROBLEMS",
        "PMH_FAINTINGSPELLS", "PMH_FREQHEADACHES", "PMH_HEARTPROBLEMS", "PMH_HERNIA", "PMH_HIGHCHOLES", "PMH_HIGHBLOOD",
        "PMH_JOINTPAINS", "PMH_KIDNEYPROBLEMS", "PMH_MALARIA", "PMH_MENTALDISORDER", "PMH_NOSETHROAT", "PMH_OPERATIONS",
        "PMH_OTHERLUND", "PMH_STOMACHPAINS", "PMH_RHEUMATIC", "PMH_SEXUALLYTRANS", "PMH_TUBERCULOSIS", "PMH_TYPHOIDFEVER",
        "PMH_OTHERS",
        // No box of the window fills them and the printed form does not show them either.
        "BLOODYSTOOLS", "MUCOIDSTOOLS", "BLACKTARRYSTOOLS", "LOWEREXTREMITYCRAMPS", "CALFLEGPAIN", "CHANGEINBOWELHABITS",
        "CHILLS", "NAUSEA", "INCSLEEPINGTIME", "INCIRRITABILITY", "DROWSINESS", "NAPEPAIN", "WEAKNESS", "FATIGUE",
        "LETHARGIC", "SPUTUM", "SYNCOPE", "SHORTNESSOFBREATH", "WHEEZING", "FLANKPAIN", "EPIGASTRICPAIN", "HYPOGASTRIC",
        "RUQPAIN", "ABDOMINALPAIN", "LOWERBACKPAIN", "ABDOMINALBLOATING", "ABDOMINALDISTENTION", "ANEMIA",
        "BREATHLESSNESS", "COUGHPROD", "LEGCRAMPS", "PHOTOPHOBIA", "STOOLWATERY", "HEENCOUGHDRY", "CVSTACHY", "CVSBRAD",
        "CVSTHRILLS", "SKINSWELLING", "OBGYN_NA",
        // A copy of SKINMUSCLES, which is sent; and a flag no rule writes (the record's emptiness decides).
        "SKINDECMO", "NOMEDS"};
    // Flags the file carries otherwise than as a library id (their values are checked above).
    const QStringList sentOtherwise = {"CF4POSTED", "OBAPPLICABLE", "BPSTATUS", "GENAWAKE", "GENALTEREDSENSORIUM", "OPD", "NB", "WB"};

    // The columns sent as library ids: the symptoms and each system's normal box and findings.
    QSet<QString> mapped;
    for (const Cf4Mapping::Code &sign : Cf4Mapping::symptoms())
        mapped << sign.column;
    for (const Cf4Mapping::ExamSystem &system : Cf4Mapping::examSystems()) {
        mapped << system.normal.column;
        for (const Cf4Mapping::Code &finding : system.findings)
            mapped << finding.column;
    }
    const QStringList flags = summaryFlags();
    for (const QString &flag : flags) {
        // Adding the three bools gives 0 for a forgotten flag and 2 or 3 for one listed twice, so
        // only 1 passes; the loop after this one checks that every listed name is still a flag of
        // the summary.
        const int places = int(mapped.contains(flag)) + int(notSent.contains(flag)) + int(sentOtherwise.contains(flag));
        QVERIFY2(places == 1, qPrintable(QString("%1 is in %2 of: mapped, not sent, sent otherwise").arg(flag).arg(places)));
    }
    for (const QString &listed : notSent + sentOtherwise)
        QVERIFY2(flags.contains(listed), qPrintable(listed + " is no flag of the summary"));
}

// QTEST_MAIN creates the application object and runs each private slot in declaration order.
QTEST_MAIN(TestCf4Xml)
#include "tst_cf4xml.moc"
