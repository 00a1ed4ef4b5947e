#pragma once

#include "Connection.h"
#include "Dataset.h"
#include "DrugCharges.h"
#include "MemTable.h"

struct Cf4Source;
struct InpatientFilter;

// The data module: the one connection of the windows and every dataset they work through.
// Datasets are members named as the hospital's programs name them; each area of the system
// defines its own in a file of its own (dm_<area>.cpp).
class Tdm_1 : public QObject {
    Q_OBJECT
public:
    // `connectionName` tells apart the data modules of one process (a test's other workstation).
    explicit Tdm_1(QObject *parent = nullptr, const QString &connectionName = QStringLiteral("dm_1"));

    Connection db_1;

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
    // The in-patient list's counts of empty, draft and posted summaries (of the last search).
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
    // The summary as stored, with the names of its last writer and its poster: what another
    // workstation made of it, and the posting state the admission mirrors.
    Dataset brw_StoredRFA{db_1, this};
    MemTable tb_RFA{this};
    // Fills the print row tb_RFA from the summary open in qry_RFA.
    void manageCheckBox();
    // The open summary is posted (CF4POSTED "Y"): it can no longer change.
    bool summaryPosted() const { return qry_RFA.isActive() && qry_RFA[u"CF4POSTED"].isY(); }
    // The open summary or the admission record (its chief complaint) has changes not yet written.
    bool summaryModified() const;

    // The signed-in user who saves the summary, and the workstation it is saved from: together
    // they make a hold.
    struct Holder {
        qint32 userId = 0;
        QString userName;
        QString address; // IPv4, dotted decimal
    };
    // Stamps the open summary (putting it into edit mode) before it is written: created (a new
    // row) or updated by the user at the server's time, the copies of the blood pressure, pain
    // site and mobility columns, the admission, and the holder. Returns whether the row is new.
    bool stampSummary(qint64 refid, const Holder &holder);
    // Writes the open summary, the admission record (chief complaint) and the posting mirror in
    // one transaction, then reopens both records for editing: the summary is then the
    // admission's first row (a second save finds the same row). Refused, nothing is written and
    // both stay in edit mode with every change kept; StaleRowError when the stored summary was
    // changed or posted since it was read.
    void writeSummary(qint64 refid);
    // Copies the stored summary's posting columns into the admission (when both are found).
    void updatePatPosting(qint64 refid);
    // Marks the open summary posted by the user at the server's time and writes it with the
    // mirror. Refused, the summary keeps its posting columns as stored.
    void postSummary(qint64 refid, qint32 userId);
    // Unposting: opens qry_RFA on the admission's posted summary and starts editing it; false
    // when the admission has none.
    bool startUnposting(qint64 refid);
    // Takes the summary being unposted back to draft with the remarks, stamped as updated by
    // `userId` at the server's time, and clears the admission's posting columns, in one
    // transaction: both change or neither.
    void unpostSummary(qint64 refid, const QString &remarks, qint32 userId);
    // Clears this holder's hold of the admission's summaries (not a hold taken over by another).
    void releaseSummaryHolder(qint64 refid, const Holder &holder);
    // Clears the holds stamped from this workstation, left by a program that is gone, except the
    // one of the summary open now (0: none).
    void releaseWorkstationHolds(const QString &address, qint64 openRefid);
    // The summary of the admission held by another user or from another workstation and not
    // posted: found (and then current in qry_RecordHolder) or not.
    bool findOtherHolder(qint64 refid, const Holder &holder);
    // Writes the ZUD user chosen in qry_RFA's ZUDID with that user's name; false when the key
    // is not one of brw_ZUD's users.
    bool chooseZud();

    // After a write of the open summary was refused as stale: reads the stored row into
    // brw_StoredRFA (for a summary started here, the one another workstation started meanwhile)
    // and tells whether its content (more than stamps and holder) differs from the summary as it
    // was read here (started here: whether this one holds anything that one does not).
    bool readStoredSummary();
    // Makes the open summary replace the stored one at its next write; a summary started here
    // with nothing of its own instead becomes the stored one, reopened.
    void overwriteStoredSummary();
    // Reopens the admission's summary as stored, dropping what was not written, and reads the
    // admission as printed again (its medicine lines are the drug record's to read again).
    void reloadSummary(qint64 refid);
    // Drops what the open summary and the admission record have not written.
    void discardSummaryEdits();
    // The texts typed into the open summary and not yet written.
    QStringList summaryTextsTyped() const;
    // Reloads the signed-in user's row (brw_user1).
    void reloadSignedInUser(qint32 userId);

    // Opens brw_CompanyInfo on the hospital's own row.
    void openCompanyInfo();

    // Sign-in: opens brw_User on the active user with this name (in any case) and password (as
    // typed) and stays on that row; false when none.
    bool findUser(const QString &name, const QString &password);
    // Records the user of brw_User's current row as signed in (tb_TempID, the rights flags).
    void recordSignIn();
    // Log off: nobody is signed in, the rights flags are down, and the in-patient list and the
    // users of the users window are let go.
    void recordSignOut();
    bool isSignedIn() const;
    // Password change: opens qry_User on the user with this name and password (also a removed
    // user); false when none. changePassword then writes the new password of that row; a write
    // the database refuses throws, and nothing of it stays pending.
    bool findUserForPasswordChange(const QString &name, const QString &password);
    void changePassword(const QString &newPassword);

    // User administration works on a dataset of its own, of qry_User's text: the password change
    // and View Patient re-query qry_User with their own filters while the users window is open.
    Dataset qry_Users{db_1, this};
    Dataset brw_UserLogin{db_1, this};
    // The users window: every active user, and the physicians a user may be linked to.
    void openUsers();
    // The active users whose display name contains `text` (% and _ keep their LIKE meaning).
    void searchUsers(const QString &text);
    // Whether an active user other than `userId` has the login name `loginName` (in any case).
    bool loginTaken(const QString &loginName, qint64 userId);
    // Writes qry_Users's current user, `added` (created by `byUserId`, active) or edited (updated
    // by), at the server's time; also a row kept from a refused write. Returns the user's ID.
    qint64 saveUser(qint32 byUserId, bool added);

    // The in-patient list: brw_RFA and brw_IpdList (when a user has signed in) with the filter,
    // and the counts of empty, draft and posted summaries. brw_RFA reads only what the list
    // needs of each summary (its admission and posting flag).
    void searchInpatients(const InpatientFilter &filter);
    // Puts the in-patient list on the one admission `id` (not cancelled), without a search: for
    // commands that print an admission without the main window. False when there is none.
    bool findInpatient(qint64 id);
    // Positions the datasets of one admission for the clinical summary window: the users and
    // physicians to choose from, the summary browse, the patient, rooms and the admission record
    // (being edited). False when the admission is no longer there (cancelled or removed since
    // the list was loaded): nothing is then being edited.
    bool openAdmission(qint64 id);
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
    static void editIfOpen(Dataset &record);
    // Clears the holder columns of qry_RecordHolder's rows, each while still as read.
    void clearHolds();
    // The posting state of each listed admission's summary, taken from brw_RFA once by the search
    // and kept until the next one, whatever later narrows brw_RFA (View Patient): "Y" posted, "N"
    // draft (also a null CF4POSTED); an admission without a summary is not held ("E", empty). The
    // first summary of an admission decides.
    void takeListStates();
    char16_t listState(qint64 hospitalRecordId) const { return m_listStates.value(hospitalRecordId, u'E'); }
    QHash<qint64, char16_t> m_listStates;
    bool m_listStatesTaken = false;

    // Orders and medicines
public:
    // A write of a record refused as stale (a form or referral record, an order, the medicine
    // record): the record as another workstation stored it meanwhile.
    struct StoredChange {
        bool exists = false;         // the stored row is still there
        bool contentChanged = false; // it holds other content than was read here (stamps aside)
        QString updaterName;         // who saved it last (empty when unknown)
        QString workstation;         // from where (empty when unknown)
        QDateTime updatedAt;
    };
    // Doctor's orders of the open admission: the order tab's list and the dialog's row
    // (qry_DocOrder), the printout's validated orders (brw_DocOrder), the referral letter's
    // (brw_docorders), the two order types of the dialog and the CF4 print tables of the orders.
    Dataset qry_DocOrder{db_1, this};
    Dataset brw_DocOrder{db_1, this};
    Dataset brw_docorders{db_1, this};
    MemTable tb_OrderType{this};
    MemTable tb_DocOrders{this};
    MemTable tb_DocOrdersCont{this};

    // The medicine record (HIS_PHICDRUGS) and its working copy tb_Drugs.
    Dataset qry_Drugs{db_1, this};
    Dataset brw_Drugs{db_1, this};
    Dataset brw_phicdrugs{db_1, this};
    Dataset brw_drugs_datelastgenerated{db_1, this};
    Dataset brw_userdrugs{db_1, this};
    MemTable tb_Drugs{this};
    MemTable tb_Meds{this};
    MemTable tb_Meds2{this};
    // Pharmacy sales and returns of the admission: the generation's sources and the charges view.
    Dataset brw_Items{db_1, this};
    Dataset brw_NoGeneric{db_1, this};
    Dataset brw_ReturnItems{db_1, this};
    Dataset brw_RetNoGeneric{db_1, this};
    Dataset brw_Charges{db_1, this};
    Dataset brw_Return{db_1, this};
    MemTable tb_Charges{this};
    // The drug library, default costs, frequencies and routes.
    Dataset brw_Medicine{db_1, this};
    Dataset brw_Generic{db_1, this};
    Dataset brw_Form{db_1, this};
    Dataset brw_Strength{db_1, this};
    Dataset brw_Unit{db_1, this};
    Dataset brw_Package{db_1, this};
    Dataset brw_Salt{db_1, this};
    Dataset qry_Medicine{db_1, this};
    Dataset brw_MaxCode{db_1, this};
    Dataset brw_Cost{db_1, this};
    Dataset brw_Frequency{db_1, this};
    Dataset brw_Route{db_1, this};
    Dataset qry_Freq{db_1, this};
    Dataset qry_Route{db_1, this};
    Dataset brw_FreqName{db_1, this};  // an active frequency of a name, in any case
    Dataset brw_RouteName{db_1, this}; // an active route of a name, in any case
    bool promptSaveDrugs = true; // the medicine record's save shows its messages
    bool meds = false;           // the drug catalogue dialog is open

    // The drug catalogue: reopens the library lists, the offered frequencies and routes and the
    // default costs, and starts a new line.
    void openCatalogue();
    // Starts a new line of the record in qry_Drugs, of quantity 1.
    void startNewDrug();
    // Adds a medicine typed by hand to the library and returns its code: the first five characters
    // as typed, in capitals, and the count of hand-typed medicines in five digits. Counting and
    // inserting are one transaction, and a code already taken takes the next number, so that two
    // workstations never give one code twice. The library's medicines (brw_Medicine) are read again.
    QString addManualMedicine(const QString &typed);
    // The library's medicine described as `typed` (trimmed, regardless of case), a tagged entry
    // before a hand-typed one; empty when none. Reads the library as brw_Medicine holds it.
    QString libraryMedicineNamed(const QString &typed) const;
    // Whether the record (tb_Drugs) has a line of drug code `code`.
    bool drugInRecord(const QString &code) const;
    // Writes the new line of qry_Drugs as a line of the admission added by `userId`, adds it to
    // the lines of tb_Drugs (whatever they hold unsaved stays) and starts the next new line.
    void saveNewDrug(qint64 refid, qint32 userId);

    // Frequencies and routes added by the user.
    enum class DosingList { Frequency, Route };
    Dataset &newDosingName(DosingList list) { return list == DosingList::Frequency ? qry_Freq : qry_Route; }
    // Starts a new frequency or route.
    void startDosingName(DosingList list);
    // Whether an active frequency (route) is named `name`, compared trimmed and regardless of case.
    bool dosingNameTaken(DosingList list, const QString &name);
    // Writes it, created by `userId` at the server's time, reopens the offered list, and puts the
    // name into the line being edited: the catalogue's new line while it is open (meds), else
    // the selected line of the record (only the name; its id stays).
    void saveDosingName(DosingList list, qint32 userId);

    // The charges view: fills tb_Charges with the sales and then the returns of pharmacy item
    // `itemId` for the admission, a return counted negative in quantity and amount. False when
    // the item has no sales (tb_Charges is then empty).
    bool fillCharges(qint64 refid, qint64 itemId);

    // The order list: the admission's live orders in qry_DocOrder, and the users who created them.
    void refreshOrders(qint64 refid);
    // The physicians of the admission who may request an order (brw_PFList).
    void openOrderPhysicians(qint64 refid);
    // Refills tb_OrderType with the phone order ("P") and the doctor's order ("D").
    void fillOrderTypes();
    // Appends a new order to qry_DocOrder: a user linked to a physician starts an unvalidated
    // doctor's order, anyone else a validated phone order; dated now by the workstation's clock.
    void startOrder(bool linkedToPhysician);
    // Writes the new order of the admission, created by `userId` (server time), and refreshes the list.
    void saveNewOrder(qint64 refid, qint32 userId);
    // Writes the edited order, updated by `userId` (server time), and refreshes the list on it.
    // StaleRowError when the order was saved elsewhere since it was read (the edit then stays).
    void saveOrderEdit(qint64 refid, qint32 userId);

    // Reopens brw_Frequency and brw_Route on the frequencies and routes offered: active, named.
    void openDosingLists();
    // Load of the medicine record: reads the server clock, opens the admission's live saved lines
    // (brw_Drugs), the users who generated them and the earliest generation date, and empties
    // tb_Drugs. Returns the number of saved lines, which loadSavedDrug then copies one by one.
    int openSavedDrugs(qint64 refid);
    // Appends brw_Drugs's current line to tb_Drugs and moves brw_Drugs on.
    void loadSavedDrug();
    // The whole load at once, without a progress window's steps (printing without a window).
    void loadDrugRecord(qint64 refid);
    // Generation: opens what the pharmacy charged to the admission and took back, the saved lines
    // and the generating user (`userId`), and nets the charges of each item. False when no
    // medicine was charged.
    bool openDrugCharges(qint64 refid, qint32 userId);
    // The netted charges of the items with a drug code (brw_Items) and of those without one
    // (brw_NoGeneric), each item once.
    const QList<DrugCharges::Item> &codedCharges() const { return m_codedCharges; }
    const QList<DrugCharges::Item> &uncodedCharges() const { return m_uncodedCharges; }
    // Merges one item with a drug code into tb_Drugs: the item's line, or a new one, takes the
    // quantity and amounts; an item with nothing left changes nothing. The lines are found through
    // the look-ups openDrugCharges made: nothing else changes tb_Drugs between the merges.
    void mergeCodedItem(const DrugCharges::Item &charge);
    // Merges one item without a drug code likewise.
    void mergeUncodedItem(const DrugCharges::Item &charge);
    // Whether line `line` of tb_Drugs is one the save writes: it has a drug code (lines of items
    // without one stay on screen only).
    bool drugLineIsSaved(int line) const;
    // Writes the lines of tb_Drugs that are saved to HIS_PHICDRUGS as the admission's record, in
    // one transaction, and gives each line its row's ID. Lines stored and not shown (saved
    // elsewhere, after an Overwrite) are marked cancelled by `userId`. StaleRowError, and nothing
    // written, when the lines would change and the admission's stored lines are no longer those
    // this workstation last read or wrote; a record that would not change is not checked.
    void saveDrugRecord(qint64 refid, qint32 userId);
    // After a save refused as stale: the stored lines as that save read them (no update stamps:
    // no writer or time is known).
    StoredChange readStoredDrugs() const;
    // Makes the lines as shown replace the stored ones at the next save ("Overwrite").
    void overwriteStoredDrugs() { m_drugsAsRead = m_drugsStored; }
    // The lines typed or generated here and not yet saved, one text each.
    QStringList drugLinesTyped() const;
    // Marks the saved line `lineId` cancelled by `userId` at the server's time, when it still exists.
    void cancelDrugLine(qint64 lineId, qint32 userId);
    // The longest dosage a saved line keeps (HIS_PHICDRUGS.DOSSAGE).
    int dosageWidth() const { return qry_Drugs.fields()[qry_Drugs.fieldIndex(u"DOSSAGE")].size; }
    // The most recent reading of the server clock (brw_ServerDateTime); read now when there is none.
    QDateTime lastServerTime();

private:
    QList<DrugCharges::Item> m_codedCharges;
    QList<DrugCharges::Item> m_uncodedCharges;
    // The admission's live saved lines by ID, each as its columns' texts: as this workstation
    // last read or wrote them (what a save expects to find), and as the last save found them.
    using DrugLines = QMap<qint64, QHash<QString, QString>>;
    static DrugLines liveDrugLines(const AbstractDataset &rows);
    DrugLines m_drugsAsRead;
    DrugLines m_drugsStored;

    // The generation's look-ups, so that merging an item does not walk every line: the first line
    // of tb_Drugs of each item (INVID) and NOGENERIC flag, and each item's saved line (its row of
    // brw_phicdrugs). Made when the charges are opened; the merges add the lines they append.
    struct GenerationIndex {
        QHash<std::pair<qint64, QString>, int> lineOfItem;
        QHash<qint64, int> savedLineOfItem;
    };
    GenerationIndex m_generationIndex;
    void indexGeneration();
    // Makes the first line of `item` with the given NOGENERIC the one being edited; false when the
    // item has no such line yet.
    bool editDrugLineOfItem(qint64 item, const QString &noGeneric);
    // Gives the line being edited the item's netted quantity and amounts, and posts it.
    void takeDrugCharge(const DrugCharges::Item &charge, const QString &noGeneric);

    // Posts and writes the order being added or edited; when the database refuses it, the list is
    // reloaded before the failure travels on.
    void applyOrder(qint64 refid);
    void defineOrderDatasets();
    void defineDrugDatasets();
    void defineDrugLibraryDatasets();

    // Claim and hospital forms
public:
    // The one-row form records of an admission (linked by HOSPRECID), the referral form and letter
    // (found by the browsers, edited by the queries), the ICD catalogue, the admission's coded
    // diagnoses, and the print tables of the CF3 and the medical abstract.
    Dataset qry_DisSum{db_1, this};
    Dataset qry_OB{db_1, this};
    Dataset qry_MedAbs{db_1, this};
    Dataset qry_PCR{db_1, this};
    Dataset qry_CF3{db_1, this};
    Dataset brw_refForm{db_1, this};
    Dataset qry_refForm{db_1, this};
    Dataset brw_refLetter{db_1, this};
    Dataset qry_refLetter{db_1, this};
    Dataset brw_icdcode{db_1, this};
    Dataset qry_icdrecord{db_1, this};
    MemTable tb_CF3{this};
    MemTable tb_MedAbs{this};

    // The record of a form of the print panel: 2 discharge summary, 3 medical abstract, 4 clinical
    // record, 5 OB history, 6 CF3; null for any other number.
    Dataset *formRecord(int form);
    // The record a printout of the print panel reads: the form records above, 7 the referral form,
    // 8 the referral letter; null for the CF4 (it prints the admission and its summary).
    Dataset *printedRecord(int form);
    // Opens the admission's row of a one-row form record and starts editing it (a new row when
    // the admission has none).
    void openFormRecord(Dataset &record, qint64 refid);
    // View Patient: the five one-row form records of the admission, each being edited; the CF3 of
    // an admission without a clinical summary starts with DEVORIENTATION "N".
    void openFormRecords(qint64 refid, bool hasSummary);
    // The stamp of a save: a new row as created, an existing one that changed as updated, by
    // `userId` at `now`.
    void stampFormRecord(Dataset &record, qint32 userId, const QDateTime &now);
    // Posts and applies a one-row form record, then opens it again on the admission's row.
    void writeFormRecord(Dataset &record, qint64 refid);
    // The CF4 printout's data: the hospital's record, the check-mark row tb_RFA, the admission's
    // validated orders that are not cancelled (tb_DocOrders, by order date) and the lines of the
    // medicine record (tb_Meds); the orders' continuation table is emptied.
    void prepareCf4(qint64 refid);
    // After a write of a form or referral record or an order was refused as stale: the record as stored.
    StoredChange readStoredRecord(const Dataset &record, qint64 refid);
    // Makes the record as shown replace the stored one at its next write ("Overwrite"); a new row
    // that holds nothing the stored one does not is opened as stored instead.
    void overwriteStoredRecord(Dataset &record, qint64 refid);
    // Opens the record again as stored, dropping what was not written ("Reload").
    void reloadRecord(Dataset &record, qint64 refid);
    // The texts typed into the record and not yet written, but those its stored row (as
    // readStoredRecord read it) holds already.
    QStringList textsTyped(const Dataset &record) const;
    // The common save of the chosen form (SaveForms): reads the server clock; an existing row of
    // forms 2 to 6 being edited (or whose write was refused before) is stamped as updated and
    // written; a new row is left alone.
    void saveFormUpdate(int form, qint64 refid, qint32 userId);

    // The saves of the hospital forms: choosing a form saves it as it is; its tab's "Copy Info
    // from CF4" copies the clinical summary in first. Each returns the columns whose copied text
    // was longer than they keep (cut), for the window to tell the physician.
    // Discharge summary: the orders (all live ones) as the course in the ward, the history of
    // present illness as the brief clinical history; stamped at the server time last read.
    QStringList saveDischargeSummary(qint64 refid, qint32 userId, bool copy);
    // OB history: the summary's findings per region, LMP, OB score, history and vital signs.
    QStringList saveObHistory(qint64 refid, qint32 userId, bool copy);
    // Medical abstract: the findings as the physical assessment, the history, the medicine record
    // (when it has lines) as the medication; the impression and final diagnosis are the
    // admission's on every save.
    QStringList saveMedicalAbstract(qint64 refid, qint32 userId, bool copy);
    // Clinical record: past history, neurologic others, vital signs, history of present illness,
    // height and weight; the chief complaint is the admission's on every save.
    QStringList saveClinicalRecord(qint64 refid, qint32 userId, bool copy);
    // CF3: the summary's LMP (when it has one) and obstetric history, on every choice of the form.
    void saveCf3(qint64 refid, qint32 userId);
    // The hospital's own record as the printouts read it (brw_HCI).
    void openHci();
    // The medical abstract's seven numbered sections (tb_MedAbs).
    void prepareMedicalAbstract();
    // The CF3's dates one digit a box, its marks and the delivery time by half of the day (tb_CF3).
    void prepareCf3();

private:
    void defineFormDatasets();
    // The version and stamps every write of a form or referral record carries, and the datasets
    // that read the stored rows back.
    void defineStoredRecords();
    QHash<const Dataset *, Dataset *> m_storedRecords;
    QHash<const Dataset *, Dataset *> m_existingRecords;
    // Throws StaleRowError when `record`'s current row is new and admission `refid` (in its
    // `link` column) has a row already: started elsewhere meanwhile. Inside the write's
    // transaction, whose locks then hold off a workstation starting it at the same moment.
    void refuseSecondRow(Dataset &record, qint64 refid, const QString &link = QStringLiteral("HOSPRECID"));
    // Applies a form or referral record of admission `refid`: a new row only while the admission
    // has none (StaleRowError otherwise: started elsewhere meanwhile), in one transaction.
    void applyAdmissionRecord(Dataset &record, qint64 refid);
    // Stamps a form record (created or updated by `userId` at `now`), links it to the admission,
    // writes it and opens it again on the stored row.
    void saveFormRecord(Dataset &record, qint64 refid, qint32 userId, const QDateTime &now);
    // NAME of the active user `userId` in qry_User, when that list is open; null otherwise.
    QVariant activeUserName(const QVariant &userId) const;
    // The medical abstract's date: of its creation, or the server's today for a row never saved.
    QVariant abstractDate(CalcRow &row);

    // Referral form and letter, and the admission's coded diagnoses
public:
    // The finder of a diagnosis already coded for the admission (duplicate refusal).
    Dataset brw_icdExisting{db_1, this};

    // The catalogue search of the selection window: active codes whose code (or description)
    // holds `filter` as typed, wildcards and quotes included.
    enum class IcdSearchBy { Code, Description };
    void searchIcd(IcdSearchBy by, const QString &filter);
    // GETICDRECORD: the admission's diagnoses that are not cancelled, oldest first.
    void getIcdRecord(qint64 refid);
    // Starts a new diagnosis row in qry_icdrecord (the list is emptied meanwhile).
    void startDiagnosis();
    // Writes the new row as the catalogue's current code (brw_icdcode) coded for the admission by
    // `userId` at the server time as last read. False, and the row dropped, when the admission
    // already has that code on a record that is not cancelled.
    bool saveDiagnosis(qint64 refid, qint32 userId);
    // Marks the diagnosis `id` cancelled by `userId` at the server time as last read.
    void cancelDiagnosis(qint64 id, qint32 userId);

    // GETREFFERALRECORD: the admission's newest referral form and letter (highest ID, so every
    // workstation takes the same row), each being edited; a new row when there is none.
    void getReferralRecord(qint64 refid);
    // The show step of the window: both referral records, the hospital's own record
    // (brw_syscompanylist) and the diagnoses.
    void openReferrals(qint64 refid);
    // The pre-fill of "Refferal Form": patient, attending physician and both facilities from the
    // admission and the hospital's record every time; the referral date and time only when empty.
    void fillReferralForm(qint64 refid, const QString &receivingPhysician);
    // The pre-fill of "Refferal Letter": patient, hospital number and medical director every time;
    // the date and time only when empty.
    void fillReferralLetter(qint64 refid);
    // "Copy Info from CF4": history, final diagnosis, course in the ward, medicines and the
    // stored summary's physical examination into the letter being edited (not saved).
    void copyLetterFromSummary(qint64 refid);
    // Opens the admission's newest row of a referral record (qry_refForm or qry_refLetter) for
    // editing; a new row when there is none.
    void openReferralRecord(Dataset &record, qint64 refid);
    // A record of the window holds what is not yet stored: edits, a new row holding more than
    // its menu item's pre-fill, or a refused save.
    bool referralChanged(const Dataset &record) const;
    // Saves a referral record being edited (qry_refForm or qry_refLetter): a new row as created,
    // a stored one as updated, by `userId` at the server time as last read (also one whose last
    // write was refused); then opens it again (the other keeps its edits).
    void saveReferral(Dataset &record, qint64 refid, qint32 userId);
    // refForm: the print row of the referral form from qry_refForm and the diagnoses.
    void prepareReferralForm(MemTable &printRow);
    // refLetter: the admission's letter as stored (the newest), read into `storedLetter` (the
    // report holder's, on its own connection), and the hospital's record of the letterhead.
    void prepareReferralLetter(Dataset &storedLetter, qint64 refid);
    // The physical examination of a summary row as the letter writes it: one part per system.
    static QString physicalExamination(const AbstractDataset &summary);

private:
    void defineReferralDatasets();
    // The values a new referral record took from its menu item's pre-fill: not typing.
    QHash<const Dataset *, QVariantList> m_referralPrefill;
    // After a pre-fill: its values are the new record's start, when nothing was typed before it.
    void takePrefill(const Dataset &record, bool untouched);

    // The electronic CF4
public:
    Dataset brw_Cf4Patient{db_1, this};
    Dataset brw_Cf4Orders{db_1, this};
    Dataset brw_Cf4Drugs{db_1, this};
    // Reads what the electronic CF4 of the admission is made of.
    Cf4Source readCf4Source(qint64 refid);

private:
    void defineCf4Datasets();
};
