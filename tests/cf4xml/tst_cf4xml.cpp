#include "Cf4Checks.h"
#include "Cf4Fixture.h"
#include "Cf4Libraries.h"
#include "Cf4Mapping.h"
#include "Cf4Schema.h"
#include "SummaryCatalogue.h"
#include "schema/Schema.h"

#include <QProcess>
#include <QSet>
#include <QTest>

namespace {

const QStringList paracetamol = {"PARAC", "00000", "00500", "00010", "00001", "00020"};
const QStringList amoxicillin = {"AMOXI", "00000", "00500", "00030", "00001", "00040"};

// A posted summary with signs, findings in most systems, vital signs and an OB history.
const QVariantMap fullSummary = {
    {"HISTORYOFPRESENTILLNESS", "FEVER FOR 3 DAYS\r\nWITH CHILLS"}, {"OBAPPLICABLE", "N"}, {"GRAVIDITY", "2"},
    {"PARITY", "2"}, {"FULLTERM", "2"}, {"PREMATURE", "0"}, {"ABORTION", "0"}, {"LIVING", "2"},
    {"LMP", QDateTime(QDate(2021, 2, 10), QTime(0, 0))},
    {"FEVER", "Y"}, {"COUGH", "Y"}, {"HEADACHE", "Y"}, {"VOMITING", "N"}, {"PAIN", "Y"}, {"PAIN_SITE", "EPIGASTRIC"},
    {"PERTINENT_OTHERS", "Y"}, {"PERTINENT_OTHERS_STATE", "CHILLS"},
    {"SYSTOLIC", "120"}, {"DIALOTIC", "80"}, {"BPSTATUS", "W"}, {"VITALHR", "88"}, {"VITALRR", "20"}, {"VITALTEMP", "37.8"},
    {"HEIGHT", 160.5}, {"WEIGHT", 55.0}, {"AUTOSATURATION", 98.0}, {"GENAWAKE", "Y"},
    {"HEENTEN", "Y"}, {"CHESTRALES", "Y"}, {"CHESTWHEEZING", "Y"}, {"CHESTEN", "N"}, {"CHESOTHERS", "DULLNESS, RIGHT BASE"},
    {"CVSEN", "Y"}, {"ABDTENDER", "Y"}, {"GUEN", "Y"}, {"SKINEN", "Y"}, {"NEUROEN", "Y"}};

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
    QList<const Cf4Element *> level{&root};
    for (const QByteArray &name : names) {
        QList<const Cf4Element *> next;
        for (const Cf4Element *element : level)
            next << childrenNamed(*element, name);
        level = next;
    }
    return level;
}
QList<const Cf4Element *> path(const Cf4Element &&, const QList<QByteArray> &) = delete;

const Cf4Element &only(const Cf4Element &root, const QList<QByteArray> &names)
{
    const QList<const Cf4Element *> found = path(root, names);
    if (found.size() != 1)
        qFatal("%s: %d elements", names.join('/').constData(), int(found.size()));
    return *found.first();
}
const Cf4Element &only(const Cf4Element &&, const QList<QByteArray> &) = delete;

// The examination findings as "attribute=id", one per PEMISC, in the file's order.
QStringList findings(const Cf4Element &parent)
{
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
    void refusedExportsWriteNothing_data();
    void refusedExportsWriteNothing();
    void unwritableFileIsReported();
    void textsRoundTripUnchanged_data();
    void textsRoundTripUnchanged();
    void documentChecksCatchWhatTheSchemaCannot_data();
    void documentChecksCatchWhatTheSchemaCannot();
    void schemaErrorsAreNamed();
    void everyActiveLibraryIdIsReachable();
    void everySummaryFlagIsSentOrListed();

private:
    // Stores the full summary with `changes`, with two medicine lines and three orders; exports.
    Cf4Element exportFull(const QVariantMap &changes = {});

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

Cf4Element TestCf4Xml::exportFull(const QVariantMap &changes)
{
    Cf4Fixture &f = *m_fixture;
    QVariantMap summary = fullSummary;
    summary.insert(changes);
    f.addSummary(summary);
    f.addLine("PARACETAMOL", f.addLibraryDrug(paracetamol, "PARACETAMOL 500 MG TABLET"), 10, 5.5);
    const QString amoxicillinCode = f.addLibraryDrug(amoxicillin, "AMOXICILLIN 500 MG CAPSULE");
    // The library keeps the unit code as a number.
    f.db.exec("UPDATE LIB_MEDICINE SET UNITCODE = '1' WHERE DRUGCODE = ?", {amoxicillinCode});
    f.addLine("AMOXICILLIN", amoxicillinCode, 3, 12.25, {{"DATEGENERATED", QDateTime(QDate(2021, 3, 4), QTime(11, 0))}, {"FREQNAME", "TID"}});
    f.addLine("CANCELLED LINE", f.addLibraryDrug({"CEFUR", "00000", "00750", "00040", "00002", "00050"}, "CEFUROXIME"), 1, 90,
              {{"CANCELLED", "Y"}});
    f.addOrder(QDate(2021, 3, 2), "CBC, URINALYSIS");
    f.addOrder(QDate(2021, 3, 1), "ADMIT TO WARD");
    f.addOrder(QDate(2021, 3, 3), "NOT YET VALIDATED", "N");
    f.addOrder(QDate(2021, 3, 4), "CANCELLED ORDER", "Y", "Y");
    const Cf4Export::Result result = f.exportFile();
    if (!result.written)
        qFatal("not written: %s", qPrintable(result.problems.join(" | ")));
    return f.readFile();
}

void TestCf4Xml::writtenFileIsValidForTheInsurersSchema()
{
    exportFull();
    QProcess xmllint;
    xmllint.start("xmllint", {"--noout", "--dtdvalid", ZUD_SOURCE_DIR "/forms/cf4xml/insurer/CF4.dtd", m_fixture->path()});
    QVERIFY2(xmllint.waitForFinished(30000), "xmllint (libxml2-utils) did not run");
    QCOMPARE(xmllint.exitStatus(), QProcess::NormalExit);
    QVERIFY2(xmllint.exitCode() == 0, xmllint.readAllStandardError().constData());

    QFile file(m_fixture->path());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readLine().startsWith(R"(<?xml version="1.0" encoding="UTF-8"?>)"));
}

void TestCf4Xml::identifiersAndPatient()
{
    const Cf4Element root = exportFull();
    QCOMPARE(root.name, "EPCB");
    QCOMPARE(root.value("pUsername"), "PCB-CERT-0001");
    QCOMPARE(root.value("pCertificationId"), "PCB-CERT-0001");
    QCOMPARE(root.value("pPassword"), "");
    QCOMPARE(root.value("pHciAccreNo"), "H11012345");
    QCOMPARE(root.value("pHciTransmittalNumber"), "TR-2021-000123");
    for (const char *count : {"pEnlistTotalCnt", "pProfileTotalCnt", "pSoapTotalCnt"})
        QCOMPARE(root.value(count), "1");
    QList<QByteArray> sections;
    for (const Cf4Element &child : root.children)
        sections << child.name;
    QCOMPARE(sections, (QList<QByteArray>{"ENLISTMENTS", "PROFILING", "SOAPS", "COURSEWARDS", "LABRESULTS", "MEDICINES"}));

    const Cf4Element &enlistment = only(root, {"ENLISTMENTS", "ENLISTMENT"});
    const QList<std::pair<QByteArray, QString>> expected = {
        {"pEClaimId", "CLAIM-77"}, {"pEClaimsTransmittalId", "TR-2021-000123"}, {"pHciCaseNo", "C21-0042"},
        {"pHciTransNo", QString::number(m_fixture->admission)}, {"pEffYear", "2021"}, {"pEnlistStat", "1"},
        {"pEnlistDate", "2021-03-01"}, {"pPackageType", "A"}, {"pMemPin", "010234567891"}, {"pPatientPin", "010234567891"},
        {"pPatientType", "MM"}, {"pMemLname", "PEÑA & O'BRIEN"}, {"pMemFname", "MARÍA"}, {"pMemDob", "1985-06-15"},
        {"pPatientLname", "PEÑA & O'BRIEN"}, {"pPatientFname", "MARÍA"}, {"pPatientMname", "SANTOS"}, {"pPatientSex", "F"},
        {"pPatientContactno", "NA"}, {"pPatientDob", "1985-06-15"}, {"pPatientAddbrgy", "POBLACION"},
        {"pPatientAddmun", "DAVAO CITY"}, {"pPatientAddprov", "DAVAO DEL SUR"}, {"pPatientAddzipcode", "8000"},
        {"pCivilStatus", "U"}, {"pWithConsent", "X"}, {"pWithLoa", "X"}, {"pWithDisability", "X"}, {"pDependentType", "X"},
        {"pAvailFreeService", "X"}, {"pTransDate", "2021-03-09"}, {"pCreatedBy", "DR. JOSE RIZAL"}, {"pReportStatus", "U"},
        {"pDeficiencyRemarks", ""}};
    for (const auto &[attribute, value] : expected)
        QVERIFY2(enlistment.value(attribute) == value, attribute + " = " + enlistment.value(attribute).toUtf8());

    const Cf4Element &profile = only(root, {"PROFILING", "PROFILE"});
    QCOMPARE(profile.value("pProfDate"), "2021-03-01");
    QCOMPARE(profile.value("pProfileATC"), "CF4");
    QCOMPARE(only(profile, {"OINFO"}).value("pPatientAge"), "35");
    QCOMPARE(only(profile, {"ADVICE"}).value("pRemarks"), "NA");
    const Cf4Element &soap = only(root, {"SOAPS", "SOAP"});
    QCOMPARE(soap.value("pSoapDate"), "2021-03-01");
    QCOMPARE(soap.value("pSoapATC"), "CF4");
    QCOMPARE(only(soap, {"ICDS"}).value("pIcdCode"), "000");
    QCOMPARE(only(soap, {"DIAGNOSTIC"}).value("pDiagnosticId"), "0");
    QCOMPARE(only(soap, {"MANAGEMENT"}).value("pManagementId"), "0");

    const Cf4Element &laboratory = only(root, {"LABRESULTS", "LABRESULT"});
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
    QCOMPARE(subjective.value("pChiefComplaint"), "FEVER AND COUGH");
    QCOMPARE(subjective.value("pIllnessHistory"), "FEVER FOR 3 DAYS\r\nWITH CHILLS");
}

void TestCf4Xml::physicalExamination()
{
    const Cf4Element root = exportFull();
    const QStringList expected = {"pSkinId=1", "pHeentId=11", "pChestId=4", "pChestId=5", "pChestId=99",
                                  "pHeartId=5", "pAbdomenId=9", "pNeuroId=6", "pGuId=1"};
    for (const QList<QByteArray> &parent : {QList<QByteArray>{"PROFILING", "PROFILE"}, QList<QByteArray>{"SOAPS", "SOAP"}}) {
        const Cf4Element &record = only(root, parent);
        QCOMPARE(findings(record), expected);
        const Cf4Element &remarks = only(record, {"PESPECIFIC"});
        QCOMPARE(remarks.value("pChestRem"), "DULLNESS, RIGHT BASE");
        for (const char *other : {"pSkinRem", "pHeentRem", "pHeartRem", "pAbdomenRem", "pNeuroRem", "pGuRem", "pRectalRem"})
            QCOMPARE(remarks.value(other), "");
        const Cf4Element &vitals = only(record, {"PEPERT"});
        const QList<std::pair<QByteArray, QString>> signs = {{"pSystolic", "120"}, {"pDiastolic", "80"}, {"pHr", "88"},
                                                             {"pRr", "20"},        {"pTemp", "37.8"},    {"pHeight", "160.5"},
                                                             {"pWeight", "55"},    {"pVision", ""}};
        for (const auto &[attribute, value] : signs)
            QCOMPARE(vitals.value(attribute), value);
    }
    QCOMPARE(only(root, {"PROFILING", "PROFILE", "PEGENSURVEY"}).value("pGenSurveyId"), "1");

    // Nothing found anywhere: one empty PEMISC, as the schema needs one.
    cleanup();
    init();
    QVariantMap nothing;
    for (const Cf4Mapping::ExamSystem &system : Cf4Mapping::examSystems())
        nothing.insert(system.normal.column, "N");
    nothing.insert("CHESTRALES", "N");
    nothing.insert("CHESTWHEEZING", "N");
    nothing.insert("ABDTENDER", "N");
    nothing.insert("CHESOTHERS", "  ");
    nothing.insert("GENAWAKE", "N");
    nothing.insert("GENALTEREDSENSORIUM", "Y");
    nothing.insert("GENALTEREDSENSORIUMTXT", "DROWSY");
    const Cf4Element bare = exportFull(nothing);
    QCOMPARE(findings(only(bare, {"SOAPS", "SOAP"})), QStringList{""});
    const Cf4Element &survey = only(bare, {"PROFILING", "PROFILE", "PEGENSURVEY"});
    QCOMPARE(survey.value("pGenSurveyId"), "2");
    QCOMPARE(survey.value("pGenSurveyRem"), "DROWSY");
}

void TestCf4Xml::bloodPressureStatus_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("systolic");
    QTest::addColumn<QString>("diastolic");
    QTest::newRow("with BP") << "W" << "120" << "80";
    QTest::newRow("not applicable") << "N" << "1" << "1";
    QTest::newRow("palpatory") << "P" << "2" << "2";
    QTest::newRow("never chosen") << QString() << "120" << "80";
}

void TestCf4Xml::bloodPressureStatus()
{
    QFETCH(QString, status);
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
    QCOMPARE(pregnancies.value("pPrematureCnt"), gravidity.isEmpty() ? "" : "0");
    QCOMPARE(pregnancies.value("pLivChildrenCnt"), gravidity);
}

void TestCf4Xml::courseInTheWardIsTheValidatedOrders()
{
    // Another admission's validated order stays out.
    const qint64 other = m_fixture->addAdmission("OTHER");
    m_fixture->db.insert("HIS_DOCTORSORDER", {{"HOSPITALRECNO", double(other)}, {"CANCELLED", "N"}, {"VALIDATE", "Y"},
                                              {"DOCTORSORDER", "ELSEWHERE"}, {"DATEORDERED", QDateTime(QDate(2021, 3, 1), QTime(9, 0))}});
    const Cf4Element root = exportFull();
    const QList<const Cf4Element *> course = path(root, {"COURSEWARDS", "COURSEWARD"});
    QCOMPARE(course.size(), 2);
    QCOMPARE(course[0]->value("pDateAction"), "2021-03-01");
    QCOMPARE(course[0]->value("pDoctorsAction"), "ADMIT TO WARD");
    QCOMPARE(course[1]->value("pDateAction"), "2021-03-02");
    QCOMPARE(course[1]->value("pDoctorsAction"), "CBC, URINALYSIS");
    QCOMPARE(course[1]->value("pHciCaseNo"), "C21-0042");
}

void TestCf4Xml::medicinesCarryTheirCodesAndTotals()
{
    const Cf4Element root = exportFull();
    const QList<const Cf4Element *> lines = path(root, {"MEDICINES", "MEDICINE"});
    QCOMPARE(lines.size(), 2);
    const QList<QByteArray> parts = {"pGenericCode", "pSaltCode", "pStrengthCode", "pFormCode", "pUnitCode", "pPackageCode"};
    const struct {
        QStringList code;
        const char *name, *quantity, *price, *total, *frequency, *added;
    } expected[] = {{paracetamol, "PARACETAMOL", "10", "5.50", "55.00", "Q6H", "2021-03-10"},
                    {amoxicillin, "AMOXICILLIN", "3", "12.25", "36.75", "TID", "2021-03-04"}};
    for (int k = 0; k < 2; ++k) {
        const Cf4Element &line = *lines[k];
        QCOMPARE(line.value("pDrugCode"), expected[k].code.join(QString()));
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
    // A cancelled line is no line of the record.
    f.addLine("PARACETAMOL", f.addLibraryDrug(paracetamol, "PARACETAMOL"), 10, 5.5, {{"CANCELLED", "Y"}});
    const Cf4Export::Result result = f.exportFile();
    QVERIFY2(result.written, qPrintable(result.problems.join('\n')));

    const Cf4Element root = f.readFile();
    const QList<const Cf4Element *> lines = path(root, {"MEDICINES", "MEDICINE"});
    QCOMPARE(lines.size(), 1);
    const Cf4Element &line = *lines.first();
    QCOMPARE(line.value("pDrugCode"), "NOMED" + QString(25, u'0'));
    QCOMPARE(line.value("pGenericCode"), "NOMED");
    for (const char *part : {"pSaltCode", "pStrengthCode", "pFormCode", "pUnitCode", "pPackageCode"})
        QCOMPARE(line.value(part), "00000");
    QCOMPARE(line.value("pGenericName"), "DRUGS AND MEDICINES NOT NEEDED DURING THIS PARTICULAR EPISODE OF CARE");
    QCOMPARE(line.value("pQuantity"), "");
    QCOMPARE(line.value("pTotalAmtPrice"), "");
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
    QTest::newRow("no summary") << QVariantMap() << QString() << none << "This admission has no clinical summary.";
    // A medicine typed in by hand gets a code of the program's own, not the insurer's, and no codes.
    QTest::newRow("hand-typed medicine") << fullSummary << "AMOXI00000" << QStringList(6, QString())
                                         << "AMOXICILLIN (HAND-TYPED): not yet tagged with a drug code (its code is \"AMOXI00000\")";
    QTest::newRow("code unknown to the library") << fullSummary << "ZZZZZ0000000000000000000000000" << none
                                                 << "not yet tagged with a drug code (its code is \"ZZZZZ0000000000000000000000000\")";
    QTest::newRow("library codes disagree") << fullSummary << "PARAC0000000500000100000100099" << paracetamol
                                            << "SOME DRUG: the drug library's codes of \"PARAC0000000500000100000100099\" "
                                               "(PARAC 00000 00500 00010 00001 00020) do not make up the drug code.";
    QVariantMap both = fullSummary;
    both.insert("CVSMURMUR", "Y");
    QTest::newRow("normal and a finding") << both << QString() << none << "CVS: \"Essentially normal\" is ticked together with findings.";
    QVariantMap normalWithText = fullSummary;
    normalWithText.insert("HEENOTH", "PTERYGIUM");
    QTest::newRow("normal and an others text") << normalWithText << QString() << none << "HEENT: \"Essentially normal\" is ticked";
    QVariantMap awake = fullSummary;
    awake.insert("GENALTEREDSENSORIUM", "Y");
    QTest::newRow("awake and altered") << awake << QString() << none << "GENERAL SURVEY: \"Awake and alert\" is ticked together";
    QTest::newRow("sex not recorded") << fullSummary << QString() << none
                                      << "The patient's sex is recorded neither as MALE nor as FEMALE on the admission.";
    QVariantMap wellBaby = fullSummary;
    wellBaby.insert("WB", "Y");
    QTest::newRow("no-medicine category with lines")
        << wellBaby << paracetamol.join(QString()) << none << "\"Well-baby\" (no medicine needed) is ticked, but the medicine record has 1 line(s).";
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
    if (expected.contains("sex"))
        f.db.exec("UPDATE HIS_HOSPITALRECORD SET SEX = NULL");
    f.addLibraryDrug(paracetamol, "PARACETAMOL");
    if (!libraryParts.isEmpty()) {
        const QStringList columns = {"GENCODE", "SALTCODE", "STRENGTHCODE", "FORMCODE", "UNITCODE", "PACKAGECODE"};
        QVariantMap entry = {{"DRUGCODE", lineCode}, {"DRUGDESCRIPTION", "IN THE LIBRARY"}};
        for (int k = 0; k < 6; ++k)
            entry.insert(columns[k], libraryParts[k].isEmpty() ? QVariant() : QVariant(libraryParts[k]));
        f.db.insert("LIB_MEDICINE", entry);
    }
    if (!lineCode.isEmpty())
        f.addLine(lineCode.startsWith("AMOXI") ? "AMOXICILLIN (HAND-TYPED)" : "SOME DRUG", lineCode, 2, 10);
    // A file of an earlier export stays as it was.
    QFile earlier(f.path());
    QVERIFY(earlier.open(QIODevice::WriteOnly));
    earlier.write("earlier");
    earlier.close();

    const Cf4Export::Result result = f.exportFile();
    QVERIFY(!result.written);
    QVERIFY2(std::any_of(result.problems.cbegin(), result.problems.cend(), [&](const QString &problem) { return problem.contains(expected); }),
             qPrintable(result.problems.join('\n')));
    QVERIFY(earlier.open(QIODevice::ReadOnly));
    QCOMPARE(earlier.readAll(), "earlier");
    QCOMPARE(QDir(f.out.path()).entryList(QDir::Files), QStringList{"cf4.xml"});
}

void TestCf4Xml::unwritableFileIsReported()
{
    Cf4Fixture &f = *m_fixture;
    f.addSummary(fullSummary);
    const QString missingFolder = f.out.filePath("no such folder/cf4.xml");
    const Cf4Export::Result refused = Cf4Export::run(f.dm, f.admission, f.claim, missingFolder);
    QVERIFY(!refused.written);
    QCOMPARE(refused.problems.size(), 1);
    QVERIFY2(refused.problems.first().startsWith("The file " + missingFolder + " cannot be written: "), qPrintable(refused.problems.first()));
    // Once the folder is there, the same export writes.
    QVERIFY(QDir(f.out.path()).mkdir("no such folder"));
    QVERIFY(Cf4Export::run(f.dm, f.admission, f.claim, missingFolder).written);
    QVERIFY(QFile::exists(missingFolder));
}

void TestCf4Xml::textsRoundTripUnchanged_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("name") << "PEÑA & O'BRIEN";
    QTest::newRow("markup") << "<b>\"QUOTED\" & 'SINGLE'</b> > 3";
    QTest::newRow("line breaks and tabs") << "LINE ONE\r\nLINE TWO\n\tINDENTED";
    QTest::newRow("beyond Latin") << "NGỌC — 日本 ✓";
}

void TestCf4Xml::textsRoundTripUnchanged()
{
    QFETCH(QString, text);
    Cf4Fixture &f = *m_fixture;
    f.db.exec("UPDATE HIS_HOSPITALRECORD SET LASTNAME = ?, CHIEFCOMPLAINT = ? WHERE ID = ?", {text, text, f.admission});
    const Cf4Element root = exportFull({{"HISTORYOFPRESENTILLNESS", text}});
    QCOMPARE(only(root, {"ENLISTMENTS", "ENLISTMENT"}).value("pPatientLname"), text);
    const Cf4Element &subjective = only(root, {"SOAPS", "SOAP", "SUBJECTIVE"});
    QCOMPARE(subjective.value("pChiefComplaint"), text);
    QCOMPARE(subjective.value("pIllnessHistory"), text);
}

void TestCf4Xml::documentChecksCatchWhatTheSchemaCannot_data()
{
    QTest::addColumn<QByteArray>("element");
    QTest::addColumn<QByteArray>("attribute");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("date without leading zeros") << QByteArray("COURSEWARD") << QByteArray("pDateAction") << "2021-3-1"
                                                << "COURSEWARD pDateAction: the date \"2021-3-1\" is not written YYYY-MM-DD.";
    QTest::newRow("no such day") << QByteArray("ENLISTMENT") << QByteArray("pPatientDob") << "2021-02-30"
                                 << "is not written YYYY-MM-DD";
    QTest::newRow("month first") << QByteArray("MENSHIST") << QByteArray("pLastMensPeriod") << "02/10/2021"
                                 << "is not written YYYY-MM-DD";
    QTest::newRow("two-digit year") << QByteArray("PROFILE") << QByteArray("pEffYear") << "21" << "does not have four digits";
    QTest::newRow("deactivated symptom") << QByteArray("SUBJECTIVE") << QByteArray("pSignsSymptoms") << "9;16"
                                         << "SUBJECTIVE symptoms: \"16\" is not an active entry";
    QTest::newRow("deactivated finding") << QByteArray("PEMISC") << QByteArray("pHeentId") << "1"
                                         << "PEMISC heent: \"1\" is not an active entry of the insurer's heent library.";
    QTest::newRow("unknown finding") << QByteArray("PEMISC") << QByteArray("pGuId") << "5" << "\"5\" is not an active entry";
}

void TestCf4Xml::documentChecksCatchWhatTheSchemaCannot()
{
    QFETCH(QByteArray, element);
    QFETCH(QByteArray, attribute);
    QFETCH(QString, value);
    QFETCH(QString, expected);
    Cf4Element root{"EPCB", {}, {}};
    root.add("SECTION").add(element).set(attribute, value);
    const QStringList problems = Cf4Checks::ofDocument(root);
    QCOMPARE(problems.size(), 1);
    QVERIFY2(problems.first().contains(expected), qPrintable(problems.first()));

    // The same element with a value the insurer accepts passes.
    Cf4Element fine{"EPCB", {}, {}};
    fine.add(element).set(attribute, attribute == "pEffYear" ? "2021" : attribute == "pSignsSymptoms" ? "9;X" : attribute.endsWith("Id") ? "99" : "2021-03-01");
    QCOMPARE(Cf4Checks::ofDocument(fine), QStringList());
}

void TestCf4Xml::schemaErrorsAreNamed()
{
    const Cf4Schema &schema = Cf4Schema::insurer();
    QCOMPARE(schema.attributesOf("PEPERT").first(), "pSystolic");
    QCOMPARE(schema.attributesOf("EPCB").size(), 9);

    Cf4Element root{"EPCB", {}, {}};
    root.add("ENLISTMENTS").add("ENLISTMENT").set("pPatientSex", "X").set("pNotDeclared", "1");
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
    for (const Cf4Mapping::Code &sign : Cf4Mapping::symptoms()) {
        sent["symptoms"] << sign.id;
        mappedColumns << sign.column;
    }
    for (const Cf4Mapping::ExamSystem &system : Cf4Mapping::examSystems()) {
        sent[system.library] << system.normal.id << Cf4Mapping::othersId;
        mappedColumns << system.normal.column << system.others;
        for (const Cf4Mapping::Code &finding : system.findings) {
            sent[system.library] << finding.id;
            mappedColumns << finding.column;
        }
    }
    const Cf4Libraries &libraries = Cf4Libraries::insurer();
    QCOMPARE(libraries.entries().size(), 123);
    for (const Cf4Libraries::Entry &entry : libraries.entries()) {
        QVERIFY2(sent.contains(entry.library), qPrintable(entry.library));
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
        if (system.number == 3)
            continue;
        boxes << system.normal.column << system.others;
        for (const SummaryCatalogue::CheckItem &finding : system.findings)
            boxes << finding.column;
    }
    boxes.sort();
    mappedColumns.sort();
    QCOMPARE(mappedColumns, boxes);
}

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
        const int places = int(mapped.contains(flag)) + int(notSent.contains(flag)) + int(sentOtherwise.contains(flag));
        QVERIFY2(places == 1, qPrintable(QString("%1 is in %2 of: mapped, not sent, sent otherwise").arg(flag).arg(places)));
    }
    for (const QString &listed : notSent + sentOtherwise)
        QVERIFY2(flags.contains(listed), qPrintable(listed + " is no flag of the summary"));
}

QTEST_MAIN(TestCf4Xml)
#include "tst_cf4xml.moc"
