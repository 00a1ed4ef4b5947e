#pragma once

#include <QObject>

#include <functional>

class AbstractDataset;
class Session;
class Tdm_1;
class ProgressWindow;

// The medicine record of the open admission, as the user works on it: loading the saved lines,
// generating lines from the pharmacy's charges, saving, deleting a line, and the rule of the
// no-medicine categories. The lines are tb_Drugs of the data module; long work shows the progress
// window. Database failures travel up as DbError to the caller's guard.
class DrugRecord : public QObject {
    Q_OBJECT
public:
    DrugRecord(Tdm_1 &dm, const Session &session, ProgressWindow &progress, QObject *parent = nullptr);

    // The admission whose record this is (its hospital record id), set by the load.
    qint64 refid() const { return m_refid; }

    // Loads the admission's saved lines into tb_Drugs (they replace whatever it held).
    void load(qint64 refid);
    // Merges what the pharmacy charged to the admission, less returns, into the lines.
    void generate();
    // Writes every line that has a drug code, all or none, then loads the record again. Shows its
    // messages only while the data module's promptSaveDrugs is set, except the question about
    // dosages longer than a saved line keeps (nothing is cut without the user's yes, and with a no
    // nothing is saved) and the question about lines saved on another workstation since they were
    // read here. Returns false when the lines shown were not saved (a no, Reload or Cancel).
    bool save();
    // Deletes the selected line: a saved one is marked cancelled in the database.
    void deleteCurrentLine();
    // After a click of a no-medicine category: a patient with medicine lines cannot have one.
    void noMedicineRule();

private:
    // Asks before saving lines whose dosage is longer than a saved line keeps; on a yes their
    // dosage is cut as shown, on a no the first of them becomes current and false is returned.
    bool acceptLongDosages();
    // Runs `row` for each of `rows` rows (numbered from 0) with the progress window titled `caption`.
    void withProgress(const QString &caption, int rows, const std::function<void(int)> &row);

    Tdm_1 &m_dm;
    const Session &m_session;
    ProgressWindow &m_progress;
    qint64 m_refid = 0;
};
