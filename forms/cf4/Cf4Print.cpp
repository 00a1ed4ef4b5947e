/*
 * Runs the CF4 print preparation in order: dm.prepareCf4 for the admission, then the choice of
 * page pair from the brw_Patient row, then the notice computed from qry_RFA.
 */
#include "Cf4Print.h"

#include "Cf4Template.h"
#include "Tdm_1.h"
#include "ReportHolder.h"

namespace Cf4Print {

void chooseLayout(ReportTemplate &cf4, const AbstractDataset &patient)
{
    // Compares trimmed lengths: a diagnosis of 108 characters keeps the normal pages, while 109 in
    // either diagnosis switches both pairs.
    const bool isLong = patient[u"ADMITINGDIAGNOSIS"].asString().trimmed().size() > diagnosisLimit ||
                        patient[u"PRINCIPALDIAGNOSIS"].asString().trimmed().size() > diagnosisLimit;
    cf4.pages[Cf4Template::Normal].visible = !isLong;
    cf4.pages[Cf4Template::NormalContinued].visible = !isLong;
    cf4.pages[Cf4Template::LongDiagnosis].visible = isLong;
    cf4.pages[Cf4Template::LongDiagnosisContinued].visible = isLong;
}

QString notice(const AbstractDataset &summary)
{
    // If any one of the three flags reads Y, the notice is set.
    const bool noMedicines = summary[u"OPD"].isY() || summary[u"WB"].isY() || summary[u"NB"].isY();
    return noMedicines ? QStringLiteral("DRUGS AND MEDICINE NOT NEEDED DURING THIS PARTICULAR EPISODE OF CARE") : QString();
}

void prepare(ReportHolder &report, Tdm_1 &dm, qint64 refid)
{
    dm.prepareCf4(refid);
    chooseLayout(report.frp_CF4, dm.brw_Patient);
    report.setNotice(notice(dm.qry_RFA));
}

} // namespace Cf4Print
