#pragma once

#include "Cf4Problem.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QToolButton;
class QTreeWidget;
class Session;
class Tdm_1;

// The claim readiness of the summary open in the clinical summary window: what PhilHealth would
// refuse in its electronic CF4, each with the tab and box where it is mended, for a draft too, so
// that it is mended while the patient is still on the ward. It shows under the tabs once asked.
class Cf4ReadinessPanel : public QWidget {
    Q_OBJECT
public:
    Cf4ReadinessPanel(Tdm_1 &dm, Session &session, QWidget *parent = nullptr);

    // Checks the admission as stored and shows the result.
    void check(qint64 refid);
    // Shows these problems (those of a refused export).
    void showProblems(const Cf4Problems &problems);
    // Hides the panel and forgets what it showed (another patient comes next).
    void clear();

    QPushButton *claimReadinessButton; // belongs in the window's row of buttons
    QLabel *readinessLabel;
    QTreeWidget *lstReadiness; // where, and what to mend; the tab of each row in its data
    QPushButton *checkAgainButton;
    QToolButton *hideReadinessButton;

signals:
    // The user asks for a check: the window stores what is shown, then calls check().
    void checkRequested();
    // A problem was chosen: the window goes to the tab where it is mended.
    void mendRequested(int tab);

private:
    Tdm_1 &m_dm;
    Session &m_session;
};
