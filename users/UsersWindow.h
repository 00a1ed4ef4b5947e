#pragma once

#include <QDialog>

class DatasetGrid;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class Session;
class Tdm_1;
class CredentialsDialog;

// The users window of administrators (modeless): the active users with a name search, and the
// credentials dialog to add a user or edit one. It works on a dataset of its own (qry_Users).
class UsersWindow : public QDialog {
    Q_OBJECT
public:
    UsersWindow(Tdm_1 &dm, const Session &session, QWidget *parent = nullptr);
    // The credentials dialog, made after this window.
    void attach(CredentialsDialog &credentials);

    // Lists every active user and shows the window.
    void showUsers();
    // The active users whose name contains the search box's text.
    void search();
    // Adds a user, or edits the current one, through the credentials dialog.
    void addUser();
    void editUser();

    QPushButton *addButton, *editButton, *closeButton;
    QLabel *searchLabel;
    QLineEdit *searchEdit;
    DatasetGrid *grid;
    QTableView *usersTable;

private:
    void credentials(bool adding);
    // Refuses an empty login name or password and a login name another active user has, with a
    // message; true when the user may be written.
    bool acceptable(qint64 userId);
    void updateFooter();

    Tdm_1 &m_dm;
    const Session &m_session;
    CredentialsDialog *m_credentials = nullptr;
};
