#pragma once

#include <QString>

class AbstractDataset;
class Tdm_1;
class ReportHolder;
struct ReportTemplate;

// The Print button's CF4 branch: the data of the printout, the layout for the admission's
// diagnoses, and the notice of the drugs section.
namespace Cf4Print {

// A diagnosis longer than this (trimmed of blanks) takes the long-diagnosis layout.
constexpr int diagnosisLimit = 108;

// Shows pages 1 and 2, or pages 3 and 4 when the admitting or the principal diagnosis of the
// patient row is too long for the normal boxes.
void chooseLayout(ReportTemplate &cf4, const AbstractDataset &patient);
// The notice under the drugs heading: set when the summary is of a patient without medicines
// (OPD/hemodialysis, well baby or newborn package), empty otherwise.
QString notice(const AbstractDataset &summary);

// Prepares frp_CF4 for the admission: its data, its layout and its notice.
void prepare(ReportHolder &report, Tdm_1 &dm, qint64 refid);

} // namespace Cf4Print
