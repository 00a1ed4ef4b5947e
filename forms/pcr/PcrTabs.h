#pragma once

#include "FormTab.h"

// Tabs 9 and 10, the patient's clinical record: histories and the chief complaint; then the
// history of present illness, the vital signs, the pain assessment and the neurologic exam.
class PcrTab1 : public FormTab {
    Q_OBJECT
public:
    PcrTab1(Tdm_1 &dm, Session &session, QWidget *parent = nullptr);
};

class PcrTab2 : public FormTab {
    Q_OBJECT
public:
    PcrTab2(Tdm_1 &dm, Session &session, QWidget *parent = nullptr);
};
