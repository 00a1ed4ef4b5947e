#pragma once

#include <QHash>
#include <QWidget>

#include <functional>

class AbstractDataset;
class Dataset;
class QCheckBox;
class DateBox;
class QGridLayout;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class Session;
class Tdm_1;

// What the tabs of the hospital forms share: the admission they save for, bound controls made
// in one line each (named after their column), and the "Copy Info from CF4" button.
class FormTab : public QWidget {
    Q_OBJECT
public:
    FormTab(Tdm_1 &dm, Session &session, QWidget *parent = nullptr);

    void setAdmission(qint64 refid) { m_refid = refid; }
    // The caption of a column's control, for messages about it (the column's name when the tab
    // has no control of it).
    QString captionOf(const QString &column) const;

protected:
    // Controls bound to `column` of `record`, with their caption kept for messages.
    QPlainTextEdit *memo(AbstractDataset &record, const char *column, const QString &caption, bool capitals = false);
    QLineEdit *textBox(AbstractDataset &record, const char *column, const QString &caption, bool capitals = false);
    QCheckBox *checkBox(AbstractDataset &record, const char *column, const QString &caption);
    DateBox *dateBox(AbstractDataset &record, const char *column, const QString &caption);

    // The "Copy Info from CF4" button: asks `question`; Yes copies and saves, No saves only. A
    // copied text longer than its column keeps is cut, and the physician is told which. The save
    // of `record` (called `what` in messages) does not overwrite unseen what another workstation
    // saved meanwhile.
    QPushButton *copyButton(const char *name, const QString &question, Dataset &record, const QString &what,
                            std::function<QStringList(bool copy)> save);

    // A memo under its caption, in a grid cell.
    static void addTitled(QGridLayout *grid, int row, int column, const QString &caption, QWidget *control, int rowSpan = 1,
                          int columnSpan = 1);

    Tdm_1 &m_dm;
    Session &m_session;
    qint64 m_refid = 0;

private:
    QHash<QString, QString> m_captions;
};
