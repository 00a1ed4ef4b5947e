#pragma once

#include "Connection.h"
#include "Dataset.h"
#include "MemTable.h"

struct InpatientFilter;

// The data module: the one connection of the windows and every dataset they work through.
// Datasets are members named as the hospital's programs name them; each area of the system
// defines its own in a file of its own (dm_<area>.cpp).
class Tdm_1 : public QObject {
    Q_OBJECT
public:
    explicit Tdm_1(QObject *parent = nullptr);

    Connection db_1{QStringLiteral("dm_1")};

    // Server clock: one row per row of SYS_COMPANYLIST; the first row's NOW is read.
    Dataset brw_ServerDateTime{db_1, this};
    Dataset brw_ST{db_1, this};

    // The hospital's own record (SYS_COMPANYLIST, ID 1).
    Dataset brw_CompanyInfo{db_1, this};
    Dataset brw_HCI{db_1, this};
    Dataset brw_syscompanylist{db_1, this};

    // Admissions, patients, rooms and physicians.
    Dataset brw_IpdList{db_1, this};
    Dataset brw_Patient{db_1, this};
    Dataset qry_HospRec{db_1, this};
    Dataset qry_PatRec{db_1, this};
    Dataset qry_RoomRec{db_1, this};
    Dataset brw_DR{db_1, this};
    Dataset brw_Physicians{db_1, this};
    Dataset brw_PFList{db_1, this};
    // The in-patient list's counts of empty, draft and posted summaries.
    int posted = 0, draft = 0, empty = 0;

    // Users and the signed-in user's rights.
    Dataset brw_User{db_1, this};
    Dataset qry_User{db_1, this};
    Dataset brw_user1{db_1, this};
    Dataset brw_ZUD{db_1, this};
    Dataset brw_docordersUsers{db_1, this};
    MemTable tb_TempID{this};
    bool pharmacyLoc = false; // the user sees only the drugs and medicines tab
    bool postCF4 = false;     // the user may post, unpost and print summaries

    // The clinical summary.
    Dataset qry_RFA{db_1, this};
    Dataset brw_RFA{db_1, this};
    Dataset qry_RecordHolder{db_1, this};
    MemTable tb_RFA{this};
    // Fills the print row tb_RFA from the summary open in qry_RFA.
    void manageCheckBox();

    // Opens brw_CompanyInfo on the hospital's own row.
    void openCompanyInfo();

    // Sign-in: opens brw_User on the active user with this name and password; false when none.
    bool findUser(const QString &name, const QString &password);
    // Records the user of brw_User's first row as signed in (tb_TempID, the rights flags).
    void recordSignIn();
    bool isSignedIn() const;
    // Password change: opens qry_User on the user with this name and password (also a removed
    // user); false when none. changePassword then writes the new password of that row.
    bool findUserForPasswordChange(const QString &name, const QString &password);
    void changePassword(const QString &newPassword);

    // The in-patient list: brw_RFA and brw_IpdList (when a user has signed in) with the filter,
    // and the counts of empty, draft and posted summaries.
    void searchInpatients(const InpatientFilter &filter);
    // Positions the datasets of one admission for the clinical summary window: the users and
    // physicians to choose from, the summary browse, the patient, rooms and the admission record
    // (being edited).
    void openAdmission(qint64 id);
    // Then opens the admission's summary (as brw_RFA found it) for editing, or starts a new one
    // when it has none yet.
    void openSummary();

    // Reopens a clock dataset and returns the server's present time (the zero date-time when
    // SYS_COMPANYLIST has no row).
    QDateTime serverNow(Dataset &clock);
    QDateTime serverNow() { return serverNow(brw_ServerDateTime); }

    // Re-query pattern: close, replace one line, open.
    static void requery(Dataset &dataset, int line, const QString &text, const QVariantMap &values = {});

private:
    // The named columns of a table of the schema, with the table's types and widths.
    static FieldDefs columns(QStringView table, const QStringList &names);

    void defineCompanyDatasets();
    void defineAdmissionDatasets();
    void defineUserDatasets();
    void defineSummaryDatasets();

    void calcInpatientRow(CalcRow &row);
    // "Y" posted, "N" draft (also a null CF4POSTED), "E" no summary: the first brw_RFA row of the
    // admission decides. brw_RFA is indexed once per opening, not searched per list row.
    QString summaryState(qint64 hospitalRecordId);
    QHash<qint64, char16_t> m_summaryStateByAdmission;
    quint64 m_summaryIndexGeneration = 0;
};
