#pragma once

#include "FormTab.h"

// Tab 8, the medical abstract: seven sections in their order of recording.
class MedAbsTab : public FormTab {
    Q_OBJECT
public:
    MedAbsTab(Tdm_1 &dm, Session &session, QWidget *parent = nullptr);
};
