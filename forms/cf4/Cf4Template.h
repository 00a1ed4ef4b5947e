#pragma once

#include "ReportTemplate.h"

#include <functional>

// The CF4 printout frp_CF4: page 1 over our drawing of the first page of claim form 4, page 2 the
// banded rest of the form (physical examination continued, course in the ward, drugs and
// medicines, outcome, certification) on as many sheets as the orders and drugs need; pages 3 and
// 4 the same for a long diagnosis, with taller diagnosis boxes.
namespace Cf4Template {

enum Page { Normal = 0, NormalContinued, LongDiagnosis, LongDiagnosisContinued };

// The pictures of page 1 and of its long-diagnosis twin, registered on first use.
extern const QString picture, longPicture;

ReportTemplate make();

// The examination systems of the continuation page, each with its "Others" column and its boxes
// (the check-mark column and its label), and the bands that print them: the clinical record's
// page 2 prints them too.
using Box = std::pair<const char *, const char *>;
struct System {
    const char *caption;
    const char *others;
    QList<Box> boxes;
};
const QList<System> &continuedSystems();
// An empty square with the mark of `expression` in it, and its label beside.
void labelledCheck(QList<ReportItem> &items, double x, double y, const QString &expression, const QString &label);
// A system's heading, then its boxes in three columns `columnStep` apart, each with its label
// or the one `relabel` gives it.
using Relabel = std::function<QString(const Box &box)>;
Band systemBand(const QString &caption, const QList<Box> &boxes, double columnStep = 250, const Relabel &relabel = {});
// "Others:" and the system's others text, which stretches the band to its length.
Band othersBand(const char *column, double width = 775);

} // namespace Cf4Template
