/*
 * Holds the report templates and the datasets they read. The constructor defines its own in-memory
 * tables and the referral-letter query. It binds every report dataset name to a dataset of the
 * data module or of its own, and builds each template once. prepareForm runs a form's data
 * preparation on the data module and lays out its template against a copy of the bound data, dated
 * today. printForm hands that plan to the preview.
 */
#include "ReportHolder.h"

#include "Cf3Template.h"
#include "Cf4Print.h"
#include "Cf4Template.h"
#include "DsTemplate.h"
#include "Layouter.h"
#include "MedAbsTemplate.h"
#include "ObTemplate.h"
#include "PcrTemplate.h"
#include "RefFormTemplate.h"
#include "RefLetterTemplate.h"
#include "Tdm_1.h"
#include "ReportPreview.h"
#include "schema/Schema.h"

ReportHolder::ReportHolder(Tdm_1 &dm, QWidget *parent) : QWidget(parent), m_dm(dm), m_preview(std::make_unique<ReportPreview>())
{
    setObjectName(QStringLiteral("reportHolder"));
    // The referral form's print row cuts none of its texts: its boxes shrink them or go on on a
    // continuation sheet.
    FieldDefs refFormColumns;
    for (const char *column : {"DATEOFREFFERAL", "TIMEOFREFFERAL", "HCINAME", "ACCREDITATIONNO", "ADDRESSOFHCI", "PATIENTNAME", "DOB",
                               "AGE", "DIAGNOSIS", "ICD10CODE", "REASONFORREFFERAL", "DATEOFRECEIPT", "TIMEOFRECEIPT", "RHCIHCI",
                               "RHCIACCREDITATION", "RHCIADDRESSOFHCI", "RHCIRECEIVINGPHYSICIAN", "RHCINURSEONDUTY", "ATNDGPHYSICIAN"})
        refFormColumns << text(column);
    // tb_refForm is bound below as db_tb_refForm, the report dataset the referral form reads.
    tb_refForm.define("tb_refForm", refFormColumns);
    tb_medicine.define("tb_medicine", {str("NOTICE", 100)});
    // The referral letter is read on db_1, the holder's own connection, with the schema's field
    // list for HIS_REFFERALLETTER.
    brw_refLetter.define("brw_refLetter", {"SELECT *", "FROM HIS_REFFERALLETTER", "", ";"}, Schema::fieldsOf(u"HIS_REFFERALLETTER"));

    // One dataset may serve several report names: db_DocOrder and db_DocOrderCont both read
    // tb_DocOrders.
    const std::pair<const char *, const AbstractDataset *> sources[] = {
        {"db_HCI", &dm.brw_HCI},         {"db_Patient", &dm.brw_Patient},         {"db_IPD", &dm.brw_IpdList},
        {"db_HospRec", &dm.qry_HospRec}, {"ds_Room", &dm.qry_RoomRec},            {"db_User", &dm.brw_User},
        {"db_RFA1", &dm.qry_RFA},        {"db_RFA", &dm.tb_RFA},                  {"db_DocOrder", &dm.tb_DocOrders},
        {"db_DocOrderCont", &dm.tb_DocOrders}, {"db_Drugs", &dm.tb_Meds},         {"db_DrugsCont", &dm.tb_Meds2},
        {"frxDBDataset1", &tb_medicine}, {"db_DS", &dm.qry_DisSum},               {"ds_OB", &dm.qry_OB},
        {"db_MedAbs1", &dm.qry_MedAbs},  {"db_MedAbstract", &dm.tb_MedAbs},       {"db_PCR", &dm.qry_PCR},
        {"db_CF3", &dm.qry_CF3},         {"db_CF31", &dm.tb_CF3},                 {"db_tb_refForm", &tb_refForm},
        {"db_refLetter", &brw_refLetter}, {"db_Diagnoses", &dm.qry_icdrecord},
    };
    for (const auto &[name, source] : sources)
        m_data.bind(QString::fromLatin1(name), *source);

    // Templates are built once here; prepare lays one out afresh on each print.
    frp_CF4 = Cf4Template::make();
    frp_MedAbs = MedAbsTemplate::make();
    frp_DS = DsTemplate::make();
    frp_OB = ObTemplate::make();
    frp_CF3 = Cf3Template::make();
    frp_PCR = PcrTemplate::make();
    frp_RefForm = RefFormTemplate::make();
    frp_RefLetter = RefLetterTemplate::make();
}

ReportHolder::~ReportHolder() = default;

void ReportHolder::startNotice()
{
    // Closing before reopening makes the notice row start empty on every show.
    tb_medicine.close();
    tb_medicine.open();
    tb_medicine.edit();
}

void ReportHolder::setNotice(const QString &text)
{
    // A call without a prior startNotice starts the row itself; while the row is being edited, the
    // text replaces the current notice.
    if (!tb_medicine.isEditing())
        startNotice();
    tb_medicine[u"NOTICE"] = text;
}

PagePlan ReportHolder::prepare(const ReportTemplate &report) const
{
    // prepare works on a copy so that stamping today's date leaves m_data unchanged; the date is
    // taken on every call.
    ReportData data = m_data;
    data.date = QDate::currentDate();
    return layoutReport(report, data);
}

bool ReportHolder::prepareForm(int form, qint64 refid, PagePlan &plan)
{
    // Forms 1 to 8 are known; any other number returns false and leaves plan untouched.
    switch (form) {
    case 1:
        // Only the CF4 here is given refid for its preparation besides the referral letter; the
        // CF4 and both referral forms skip openHci.
        Cf4Print::prepare(*this, m_dm, refid);
        plan = prepare(frp_CF4);
        return true;
    case 2:
        m_dm.openHci();
        DsTemplate::prepare(frp_DS, m_dm.qry_DisSum);
        plan = prepare(frp_DS);
        return true;
    case 3:
        m_dm.openHci();
        m_dm.prepareMedicalAbstract();
        plan = prepare(frp_MedAbs);
        return true;
    case 4:
        m_dm.openHci();
        m_dm.manageCheckBox();
        plan = prepare(frp_PCR);
        return true;
    // Form 5 needs no preparation beyond opening the hospital record.
    case 5: // printed as the record stands
        m_dm.openHci();
        plan = prepare(frp_OB);
        return true;
    case 6:
        m_dm.openHci();
        m_dm.prepareCf3();
        plan = prepare(frp_CF3);
        return true;
    case 7:
        m_dm.prepareReferralForm(tb_refForm);
        plan = prepare(frp_RefForm);
        return true;
    case 8:
        // The referral letter is read for this admission into the holder's own query.
        m_dm.prepareReferralLetter(brw_refLetter, refid);
        plan = prepare(frp_RefLetter);
        return true;
    default:
        return false;
    }
}

void ReportHolder::printForm(int form, qint64 refid)
{
    PagePlan plan;
    // The preview opens only for a form prepareForm recognises; otherwise nothing happens.
    if (prepareForm(form, refid, plan))
        m_preview->preview(plan);
}
