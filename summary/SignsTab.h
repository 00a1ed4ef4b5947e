#pragma once

#include <QWidget>

class QCheckBox;
class QLineEdit;
class Tdm_1;

// The "Pertinent Signs and Symptoms / ROS" tab of the clinical summary: 36 sign boxes, two of
// which ("Pain" and "Others") carry a text each, bound to the open summary (qry_RFA).
class SignsTab : public QWidget {
    Q_OBJECT
public:
    explicit SignsTab(Tdm_1 &dm, QWidget *parent = nullptr);

    // The tab's refresh rule: each text box follows its sign box (enabled while ticked, red while
    // then empty) while the summary is not posted; the sign boxes, and on a posted summary also
    // the text boxes, are enabled exactly while the summary is not posted. Runs when
    // the tab becomes active, when "Pain" or "Others" changes, when a text box is left and after
    // posting.
    void refreshControls();
    // The tab's required-field check: at least one sign, and a text for "Pain" and "Others" when
    // ticked; warns and returns false otherwise.
    bool check();

    QList<QCheckBox *> signs; // in tab order, named after their columns
    QCheckBox *painBox = nullptr, *othersBox = nullptr;
    QLineEdit *painSiteEdit = nullptr, *othersEdit = nullptr;

private:
    Tdm_1 &m_dm;
};
