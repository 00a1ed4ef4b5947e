#pragma once

#include <QObject>

// The signed-in user: the facts every window reads (who writes the created-by, updated-by,
// posted-by and record-holder columns) and the rights each action asks for when it runs.
class Session : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    QString username; // display name (NAME)
    qint32 userid = 0; // ID in USERADMIN
    qint32 pfid = 0;   // PFID: the user's physician id, 0 when the user is no physician
    bool administrator = false;
    bool postingRight = false;
    bool pharmacyAccess = false;

    bool isSignedIn() const { return userid != 0; }

    void signIn(const QString &name, qint32 id, qint32 physicianId, bool isAdministrator, bool mayPost, bool pharmacy)
    {
        username = name;
        userid = id;
        pfid = physicianId;
        administrator = isAdministrator;
        postingRight = mayPost;
        pharmacyAccess = pharmacy;
        emit signedIn();
    }

    // Nobody is signed in: no right holds until the next sign-in.
    void signOut()
    {
        username.clear();
        userid = 0;
        pfid = 0;
        administrator = postingRight = pharmacyAccess = false;
        emit signedOut();
    }

signals:
    void signedIn();
    // The windows let go of what they showed the user who left.
    void signedOut();
};
