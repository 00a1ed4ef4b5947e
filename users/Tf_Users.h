#pragma once

#include <QDialog>

class DatasetGrid;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class Session;
class Tdm_1;
class Tf_UserTemp;

// The users window of administrators (modeless): the active users with a name search, and the
// credentials dialog to add a user or edit one. It works on a dataset of its own (qry_Users).
class Tf_Users : public QDialog {
    Q_OBJECT
public:
    Tf_Users(Tdm_1 &dm, const Session &session, QWidget *parent = nullptr);
    // The credentials dialog, made after this window.
    void attach(Tf_UserTemp &credentials);

    // Lists every active user and shows the window.
    void showUsers();
    // The active users whose name contains the search box's text.
    void search();
    // Adds a user, or edits the current one, through the credentials dialog.
    void addUser();
    void editUser();

    QPushButton *cxButton3, *cxButton1, *cxButton2;
    QLabel *cxLabel1;
    QLineEdit *cxButtonEdit1;
    DatasetGrid *grid;
    QTableView *cxGrid1DBTableView1;

private:
    void credentials(bool adding);
    // Refuses an empty login name or password and a login name another active user has, with a
    // message; true when the user may be written.
    bool acceptable(qint64 userId);
    void updateFooter();

    Tdm_1 &m_dm;
    const Session &m_session;
    Tf_UserTemp *m_credentials = nullptr;
};
