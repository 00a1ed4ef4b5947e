#pragma once

#include "PagePlan.h"

class ReportData;

// Lays a template out with its report datasets: the visible pages in order, a banded page onto as
// many sheets as its rows need. Reads the data, paints nothing.
PagePlan layoutReport(const ReportTemplate &report, const ReportData &data);
