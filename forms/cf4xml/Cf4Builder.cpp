/*
 * Turns one admission's rows and the claim's identifiers into the EPCB element tree. A temporary
 * Builder keeps references to the source, its summary row and the claim, together with an
 * Admission worked out once from the admission row. build then adds the six sections in a fixed
 * order, each filled by one add method. Most elements go through record, which stamps the report
 * status, and through admissionRecord or patientRecord, which add the case and patient numbers.
 * Sections with nothing to say still get placeholder records, and values come as text through
 * Values, Cf4Mapping and Cf4Amounts.
 */
#include "Cf4Builder.h"

#include "Cf4Amounts.h"
#include "Cf4Mapping.h"
#include "Values.h"

#include <QStringList>

namespace {

using Row = Cf4Source::Row;

QString textOf(const Row &row, const char *column)
{
    return Values::asString(row.value(QLatin1StringView(column)));
}

// Only the exact text "Y" counts as a tick. "y", an empty value or anything else is unticked.
bool ticked(const Row &row, const QString &column)
{
    return Values::asString(row.value(column)) == u"Y";
}

// A date as the insurer writes it; empty for none.
QString isoDate(const QVariant &value)
{
    // Keeps only the date part, as yyyy-MM-dd, and drops the time.
    return value.isNull() ? QString() : Values::asDateTime(value).date().toString(Qt::ISODate);
}

// The facts of the admission that many elements repeat.
struct Admission {
    QString caseNo, patientPin, memberPin, patientType, effYear, admitted;

    // effYear comes from the claim's today, not from the admission.
    Admission(const Row &row, const QDate &today)
        : caseNo(textOf(row, "CASENO")), effYear(QString::number(today.year())),
          admitted(isoDate(row.value(QStringLiteral("DATETIMEADMITTED"))))
    {
        const QString own = Cf4Mapping::pin(textOf(row, "PHICPATIDNO"));
        const QString member = Cf4Mapping::pin(textOf(row, "PHICIDNO"));
        // The insurer's rule: a member's own number; a dependent's own number, or the member's
        // when the dependent has none. A number with no member's beside it is the member's.
        if (own.isEmpty() && member.isEmpty())
            patientType = QStringLiteral("NM");
        else if (own.isEmpty())
            patientType = QStringLiteral("DD");
        else
            patientType = member.isEmpty() || own == member ? QStringLiteral("MM") : QStringLiteral("DD");
        // Traced cases: both numbers empty gives NM. Only the member's number X gives DD, with X
        // as both numbers. Only the patient's own X, or X for both, gives MM. Own X with member Y
        // gives DD, patient X and member Y.
        patientPin = own.isEmpty() ? member : own;
        memberPin = member.isEmpty() ? own : member;
    }
    bool patientIsMember() const { return patientType == u"MM"; }
};

class Builder {
public:
    // Dereferences source.summary, so the source must carry a summary row. source and claim are
    // held by reference and must outlive the Builder.
    Builder(const Cf4Source &source, const Cf4Claim &claim)
        : m_source(source), m_summary(*source.summary), m_claim(claim), m_admission(source.admission, claim.today)
    {
    }

    Cf4Element build()
    {
        Cf4Element root{"EPCB", {}, {}};
        // pUsername and pCertificationId both carry the certification id. The three counts are "1"
        // because one enlistment, one profile and one SOAP are written.
        root.set("pUsername", m_claim.certificationId)
            .set("pHciAccreNo", textOf(m_source.hospital, "PHICACCREDITATIONNO"))
            .set("pEnlistTotalCnt", QStringLiteral("1"))
            .set("pProfileTotalCnt", QStringLiteral("1"))
            .set("pSoapTotalCnt", QStringLiteral("1"))
            .set("pCertificationId", m_claim.certificationId)
            .set("pHciTransmittalNumber", m_claim.transmittalId);
        addEnlistment(root.add("ENLISTMENTS"));
        addProfile(root.add("PROFILING"));
        addSoap(root.add("SOAPS"));
        addCourseInTheWard(root.add("COURSEWARDS"));
        addLaboratory(root.add("LABRESULTS"));
        addMedicines(root.add("MEDICINES"));
        return root;
    }

private:
    // A child that carries the report status the insurer's server expects of a new record.
    static Cf4Element &record(Cf4Element &parent, const QByteArray &name)
    {
        // Returns the new child so the caller can chain more attributes onto it.
        return parent.add(name).set("pReportStatus", QStringLiteral("U"));
    }

    // The numbers that tie an element to the admission.
    Cf4Element &admissionRecord(Cf4Element &parent, const QByteArray &name) const
    {
        // The insurer wants the same reference in both.
        return record(parent, name).set("pHciCaseNo", m_admission.caseNo).set("pHciTransNo", m_admission.caseNo);
    }

    void addEnlistment(Cf4Element &enlistments) const
    {
        const Row &patient = m_source.admission;
        Cf4Element &enlistment = admissionRecord(enlistments, "ENLISTMENT");
        enlistment.set("pEClaimId", m_claim.claimId)
            .set("pEClaimsTransmittalId", m_claim.transmittalId)
            .set("pEffYear", m_admission.effYear)
            .set("pEnlistStat", QStringLiteral("1"))
            .set("pEnlistDate", m_admission.admitted)
            .set("pPackageType", QStringLiteral("A"))
            .set("pMemPin", m_admission.memberPin)
            .set("pPatientPin", m_admission.patientPin)
            .set("pPatientFname", textOf(patient, "FIRSTNAME"))
            .set("pPatientMname", textOf(patient, "MIDDLENAME"))
            .set("pPatientLname", textOf(patient, "LASTNAME"))
            .set("pPatientExtname", textOf(patient, "SUFFIX"))
            .set("pPatientType", m_admission.patientType)
            .set("pPatientSex", Cf4Mapping::sexCode(textOf(patient, "SEX")))
            .set("pPatientContactno", QStringLiteral("NA"))
            .set("pPatientDob", isoDate(patient.value(QStringLiteral("DOB"))))
            .set("pPatientAddbrgy", textOf(patient, "BARANGAY"))
            .set("pPatientAddmun", textOf(patient, "CITY"))
            .set("pPatientAddprov", textOf(patient, "PROVINCE"))
            .set("pPatientAddzipcode", textOf(patient, "ZIPCODE"))
            .set("pCivilStatus", QStringLiteral("U"))
            .set("pTransDate", isoDate(patient.value(QStringLiteral("DATETIMEDISCHARGED"))))
            .set("pCreatedBy", m_claim.exportedBy);
        // These five attributes always go out as "X".
        for (const char *unknown : {"pWithConsent", "pWithLoa", "pWithDisability", "pDependentType", "pAvailFreeService"})
            enlistment.set(unknown, QStringLiteral("X"));
        // The member's own facts travel in the claim; here only when the patient is the member.
        if (m_admission.patientIsMember()) {
            // Copies the patient attributes already set above, so this block must stay after them.
            enlistment.set("pMemFname", enlistment.value("pPatientFname"))
                .set("pMemMname", enlistment.value("pPatientMname"))
                .set("pMemLname", enlistment.value("pPatientLname"))
                .set("pMemExtname", enlistment.value("pPatientExtname"))
                .set("pMemDob", enlistment.value("pPatientDob"));
        }
    }

    // The numbers of the patient's record that the profile, the consultation and the laboratory share.
    Cf4Element &patientRecord(Cf4Element &parent, const QByteArray &name, bool withTransNo = true) const
    {
        // Without the transaction number the element gets only the case number, and no report
        // status either. LABRESULT is built this way.
        Cf4Element &element = withTransNo ? admissionRecord(parent, name) : parent.add(name).set("pHciCaseNo", m_admission.caseNo);
        return element.set("pPatientPin", m_admission.patientPin)
            .set("pPatientType", m_admission.patientType)
            .set("pMemPin", m_admission.memberPin)
            .set("pEffYear", m_admission.effYear);
    }

    void addProfile(Cf4Element &profiling) const
    {
        // The children of PROFILE are appended in the order of the calls below.
        Cf4Element &profile = patientRecord(profiling, "PROFILE");
        profile.set("pProfDate", m_admission.admitted).set("pProfileATC", QStringLiteral("CF4"));
        record(profile, "OINFO")
            .set("pPatientAge", textOf(m_source.admission, "AGE"))
            .set("pPatientOccupation", textOf(m_source.admission, "OCCUPATION"));
        // The past medical history goes as its text; its ticks have no library of the form's
        // and the other histories no place on the form: they go empty.
        record(profile, "MEDHIST");
        record(profile, "MHSPECIFIC").set("pSpecificDesc", textOf(m_summary, "PERTINENTMEDHISTORY"));
        for (const char *empty : {"SURGHIST", "FAMHIST", "FHSPECIFIC", "SOCHIST", "IMMUNIZATION"})
            record(profile, empty);
        addObHistory(profile);
        addVitalSigns(profile);
        record(profile, "BLOODTYPE");
        addGeneralSurvey(profile);
        addExamination(profile);
        addPlan(profile);
        record(profile, "NCDQANS");
    }

    void addObHistory(Cf4Element &profile) const
    {
        // A tick in OBAPPLICABLE marks the history as not applicable. In that case only
        // pIsApplicable "N" and an empty PREGHIST are written.
        const bool applicable = !ticked(m_summary, QStringLiteral("OBAPPLICABLE"));
        Cf4Element &menstrual = record(profile, "MENSHIST");
        menstrual.set("pIsApplicable", applicable ? QStringLiteral("Y") : QStringLiteral("N"));
        Cf4Element &pregnancies = record(profile, "PREGHIST");
        if (!applicable)
            return;
        menstrual.set("pLastMensPeriod", isoDate(m_summary.value(QStringLiteral("LMP"))));
        pregnancies.set("pPregCnt", textOf(m_summary, "GRAVIDITY"))
            .set("pDeliveryCnt", textOf(m_summary, "PARITY"))
            .set("pFullTermCnt", textOf(m_summary, "FULLTERM"))
            .set("pPrematureCnt", textOf(m_summary, "PREMATURE"))
            .set("pAbortionCnt", textOf(m_summary, "ABORTION"))
            .set("pLivChildrenCnt", textOf(m_summary, "LIVING"));
    }

    void addVitalSigns(Cf4Element &parent) const
    {
        // Blood pressure not available and palpatory are sent as the insurer's codes 1/1 and 2/2.
        const QString status = textOf(m_summary, "BPSTATUS");
        // BPSTATUS "N" sends "1" for both readings and "P" sends "2". Any other status sends the
        // recorded readings, DIALOTIC being the diastolic column.
        const QString code = status == u"N" ? QStringLiteral("1") : status == u"P" ? QStringLiteral("2") : QString();
        record(parent, "PEPERT")
            .set("pSystolic", code.isEmpty() ? textOf(m_summary, "SYSTOLIC") : code)
            .set("pDiastolic", code.isEmpty() ? textOf(m_summary, "DIALOTIC") : code)
            .set("pHr", textOf(m_summary, "VITALHR"))
            .set("pRr", textOf(m_summary, "VITALRR"))
            .set("pTemp", textOf(m_summary, "VITALTEMP"))
            .set("pHeight", Cf4Amounts::decimalText(m_summary.value(QStringLiteral("HEIGHT"))))
            .set("pWeight", Cf4Amounts::decimalText(m_summary.value(QStringLiteral("WEIGHT"))));
    }

    void addGeneralSurvey(Cf4Element &profile) const
    {
        Cf4Element &survey = record(profile, "PEGENSURVEY");
        // Awake wins over altered sensorium. With neither ticked, the survey carries only its
        // report status.
        if (ticked(m_summary, QStringLiteral("GENAWAKE")))
            survey.set("pGenSurveyId", QStringLiteral("1"));
        else if (ticked(m_summary, QStringLiteral("GENALTEREDSENSORIUM")))
            survey.set("pGenSurveyId", QStringLiteral("2")).set("pGenSurveyRem", textOf(m_summary, "GENALTEREDSENSORIUMTXT"));
    }

    // One PEMISC a finding (at least one, empty when nothing was found), and the others texts in
    // one PESPECIFIC.
    void addExamination(Cf4Element &parent) const
    {
        // The child count before the loop tells whether any PEMISC was added.
        const int first = int(parent.children.size());
        Cf4Element remarks{"PESPECIFIC", {}, {}};
        remarks.set("pReportStatus", QStringLiteral("U"));
        for (const Cf4Mapping::ExamSystem &system : Cf4Mapping::examSystems()) {
            // A normal tick sends only the normal id and skips that system's findings and its
            // others text.
            if (ticked(m_summary, system.normal.column)) {
                record(parent, "PEMISC").set(system.idAttribute, system.normal.id);
                continue;
            }
            for (const Cf4Mapping::Code &finding : system.findings) {
                if (ticked(m_summary, finding.column))
                    record(parent, "PEMISC").set(system.idAttribute, finding.id);
            }
            const QString others = Values::asString(m_summary.value(system.others));
            if (!others.trimmed().isEmpty()) {
                // Other findings send the others id as a PEMISC, and their text goes into the
                // single PESPECIFIC under the system's remark attribute.
                record(parent, "PEMISC").set(system.idAttribute, QString::fromLatin1(Cf4Mapping::othersId));
                remarks.set(system.remarkAttribute, others);
            }
        }
        if (parent.children.size() == first)
            record(parent, "PEMISC");
        // PESPECIFIC is built apart from the loop and appended last, so it follows every PEMISC.
        parent.children.append(remarks);
    }

    // The parts of the plan the form leaves to the claim: fixed values.
    static void addPlan(Cf4Element &parent)
    {
        record(parent, "DIAGNOSTIC").set("pDiagnosticId", QStringLiteral("0"));
        record(parent, "MANAGEMENT").set("pManagementId", QStringLiteral("0"));
        record(parent, "ADVICE").set("pRemarks", QStringLiteral("NA"));
    }

    void addSoap(Cf4Element &soaps) const
    {
        Cf4Element &soap = patientRecord(soaps, "SOAP");
        soap.set("pSoapDate", m_admission.admitted).set("pSoapATC", QStringLiteral("CF4"));
        QStringList signs;
        // Codes keep the order of Cf4Mapping::symptoms and are joined with ';'. The
        // other-complaint text and the pain site are sent only when their own codes are ticked.
        for (const Cf4Mapping::Code &sign : Cf4Mapping::symptoms()) {
            if (ticked(m_summary, sign.column))
                signs << sign.id;
        }
        const bool pain = signs.contains(QLatin1StringView(Cf4Mapping::painId));
        const bool others = signs.contains(QLatin1StringView(Cf4Mapping::otherSymptomId));
        record(soap, "SUBJECTIVE")
            .set("pChiefComplaint", textOf(m_source.admission, "CHIEFCOMPLAINT"))
            .set("pIllnessHistory", textOf(m_summary, "HISTORYOFPRESENTILLNESS"))
            .set("pOtherComplaint", others ? textOf(m_summary, "PERTINENT_OTHERS_STATE") : QString())
            .set("pSignsSymptoms", signs.join(u';'))
            .set("pPainSite", pain ? textOf(m_summary, "PAIN_SITE") : QString());
        // The same vital signs and examination records are written again here under SOAP, as they
        // are under PROFILE.
        addVitalSigns(soap);
        addExamination(soap);
        // The diagnoses travel in the claim itself.
        record(soap, "ICDS").set("pIcdCode", QStringLiteral("000"));
        addPlan(soap);
    }

    void addCourseInTheWard(Cf4Element &coursewards) const
    {
        // One COURSEWARD per order, in the orders' sequence. With no orders a single COURSEWARD
        // carries only the admission numbers.
        for (const Row &order : m_source.orders) {
            admissionRecord(coursewards, "COURSEWARD")
                .set("pDateAction", isoDate(order.value(QStringLiteral("DATEORDERED"))))
                .set("pDoctorsAction", textOf(order, "DOCTORSORDER"));
        }
        if (coursewards.children.isEmpty())
            admissionRecord(coursewards, "COURSEWARD");
    }

    void addLaboratory(Cf4Element &labresults) const
    {
        // The laboratory results travel in the claim; each examination is sent as not applicable.
        Cf4Element &results = patientRecord(labresults, "LABRESULT", false);
        // Ten tests, each with the case number as pHciTransNo and marked not applicable. SPUTUM
        // also carries pDataCollection "X".
        for (const char *test : {"CBC", "URINALYSIS", "CHESTXRAY", "SPUTUM", "LIPIDPROF", "FBS", "ECG", "FECALYSIS", "PAPSSMEAR", "OGTT"}) {
            Cf4Element &result = record(results, test).set("pHciTransNo", m_admission.caseNo).set("pIsApplicable", QStringLiteral("N"));
            if (result.name == "SPUTUM")
                result.set("pDataCollection", QStringLiteral("X"));
        }
    }

    void addMedicines(Cf4Element &medicines) const
    {
        // A line added by hand carries its date; the others count from the posting (of a draft:
        // from today, when it could be posted).
        const QVariant postedAt = m_summary.value(QStringLiteral("CF4POSTEDDATETIME"));
        // The posting time, or today's date for a draft. A line's own DATEGENERATED takes the
        // place of either.
        const QString posted = postedAt.isNull() ? m_claim.today.toString(Qt::ISODate) : isoDate(postedAt);
        for (const Row &line : m_source.medicines) {
            const QVariant generated = line.value(QStringLiteral("DATEGENERATED"));
            const QVariant quantity = line.value(QStringLiteral("QTY"));
            const QVariant cost = line.value(QStringLiteral("COST"));
            medicine(medicines, textOf(line, "DRUGCODE"), textOf(line, "GENERIC"), Cf4Mapping::drugCodeParts(line))
                .set("pRoute", textOf(line, "ROUTENAME"))
                .set("pQuantity", Cf4Amounts::decimalText(quantity))
                .set("pActualUnitPrice", Cf4Amounts::unitPrice(cost))
                .set("pTotalAmtPrice", Cf4Amounts::total(quantity, cost))
                .set("pInstructionStrength", textOf(line, "DOSSAGE"))
                .set("pInstructionFrequency", textOf(line, "FREQNAME"))
                .set("pIsApplicable", QStringLiteral("Y"))
                .set("pDateAdded", generated.isNull() ? posted : isoDate(generated));
        }
        // medicines was just added, so it is empty only when there were no lines.
        if (!medicines.children.isEmpty())
            return;
        // The values the insurer gives for "no medicine".
        const QString zeros = QStringLiteral("00000");
        // The no-medicine line has no unit price, and its six code parts are "NOMED" followed by
        // five "00000".
        medicine(medicines, QString::fromLatin1(Cf4Builder::noMedicineCode), QString::fromLatin1(Cf4Builder::noMedicineDescription),
                 {QStringLiteral("NOMED"), zeros, zeros, zeros, zeros, zeros})
            .set("pRoute", QStringLiteral("-"))
            .set("pQuantity", QStringLiteral("0"))
            .set("pTotalAmtPrice", QStringLiteral("0.00"))
            .set("pInstructionFrequency", QStringLiteral("-"))
            .set("pIsApplicable", QStringLiteral("N"))
            .set("pDateAdded", posted);
    }

    // A MEDICINE line with its drug code, name and the code's six parts.
    Cf4Element &medicine(Cf4Element &medicines, const QString &code, const QString &name, const QStringList &parts) const
    {
        static const char *const partAttributes[] = {"pGenericCode", "pSaltCode", "pStrengthCode", "pFormCode", "pUnitCode", "pPackageCode"};
        Cf4Element &line = admissionRecord(medicines, "MEDICINE");
        line.set("pDrugCode", code).set("pGenericName", name);
        // parts must hold at least six entries, in the order of partAttributes.
        for (int k = 0; k < 6; ++k)
            line.set(partAttributes[k], parts[k]);
        return line.set("pModule", QStringLiteral("CF4"));
    }

    const Cf4Source &m_source;
    const Row &m_summary;
    const Cf4Claim &m_claim;
    Admission m_admission;
};

} // namespace

namespace Cf4Builder {

Cf4Element build(const Cf4Source &source, const Cf4Claim &claim)
{
    // The Builder lives only for this call, and the finished tree is returned by value.
    return Builder(source, claim).build();
}

} // namespace Cf4Builder
