#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class Session;
class Tdm_1;

// The order dialog: edits the current row of qry_DocOrder, a new order or one of the list. Only
// a complete order can be saved, only a user linked to a physician may validate one, and once the
// summary is posted the dialog only shows the order.
class DoctorOrderDialog : public QDialog {
    Q_OBJECT
public:
    DoctorOrderDialog(Tdm_1 &dm, const Session &session, QWidget *parent = nullptr);

    // Prepares the dialog before each showing: the order types, what may be edited, the memo's look.
    void prepareShowing();
    // Enables "&Save" exactly for a complete order of a summary not posted.
    void updateSaveButton();
    // The validation rule, after each click of "VALIDATE".
    void validateOrder();
    // The memo's red border while the order text is blank.
    void markMissingOrder();

    static constexpr int orderTextLength = 2000;

    QComboBox *orderTypeBox, *requestedByBox;
    QDateEdit *orderedDateEdit, *validatedTimeEdit;
    QCheckBox *validateBox;
    QPlainTextEdit *orderMemo;
    QPushButton *saveButton, *cancelButton;
    QSplitter *splitter;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildTopPanel();
    // Capitals, and no more than orderTextLength characters: what goes beyond is dropped where it
    // was typed or pasted.
    void normalizeOrderText();

    Tdm_1 &m_dm;
    const Session &m_session;
};
