#pragma once

#include <QObject>

// The signed-in user: the facts every window reads (who writes the created-by, updated-by,
// posted-by and record-holder columns) and the two rights the main window shows.
class Session : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    QString username; // display name (NAME)
    qint32 userid = 0; // ID in USERADMIN
    qint32 pfid = 0;   // PFID: the user's physician id, 0 when the user is no physician
    bool administrator = false;
    bool postingRight = false;

    void signIn(const QString &name, qint32 id, qint32 physicianId, bool isAdministrator, bool mayPost)
    {
        username = name;
        userid = id;
        pfid = physicianId;
        administrator = isAdministrator;
        postingRight = mayPost;
        emit signedIn();
    }

signals:
    void signedIn();
};
