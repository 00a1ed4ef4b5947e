#pragma once

#include "FormTab.h"

// Tab 7, the OB history and physical examination: LMP, EDC and AOG, the OB score, the histories,
// the vital signs, the findings by region and the five past pregnancies.
class ObTab : public FormTab {
    Q_OBJECT
public:
    ObTab(Tdm_1 &dm, Session &session, QWidget *parent = nullptr);
};
