#pragma once

#include "AppExit.h"
#include "ScriptedDialogs.h"
#include "ScriptedMessages.h"
#include "Tdm_1.h"
#include "TestDb.h"
#include "LoginDialog.h"
#include "MainWindow.h"
#include "ZudApp.h"

#include <QButtonGroup>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

// The program on a fresh test database: the hospital's row, and users with the rights the tests
// need. The working folder is the database's folder, where config.txt names it.
class AppFixture {
public:
    struct User {
        QString login, password, name;
        int pfid;
        const char *pharmacy, *posting, *administrator, *cancelled;
    };
    static const QList<User> &users()
    {
        static const QList<User> list = {
            {"admin", "admin1", "ADMIN ONLY", 0, "N", "N", "Y", "N"},
            {"doctor", "doc1", "DR. JOSE RIZAL", 1, "N", "Y", "N", "N"},
            {"pharma", "rx1", "PHARMACY STAFF", 0, "Y", "N", "N", "N"},
            {"gone", "gone1", "REMOVED USER", 0, "N", "N", "N", "Y"},
            {"o'hara", "it's", "QUOTED NAME", 0, "N", "N", "N", "N"},
        };
        return list;
    }

    AppFixture() : m_previousFolder(QDir::currentPath())
    {
        db.insert("SYS_COMPANYLIST", {{"ID", 1}, {"NAME", "DAVAO DOCTORS HOSPITAL"}, {"CITY", "Davao City"}});
        db.insert("HIS_PHYSICIANSLIST", {{"ID", 1}, {"NAME", "DR. JOSE RIZAL"}, {"CANCELLED", "N"}});
        for (const User &user : users()) {
            db.insert("USERADMIN", {{"LOGINNAME", user.login}, {"LOGINPASSWORD", user.password}, {"NAME", user.name},
                                    {"PFID", user.pfid}, {"PHARMACYACCESS", user.pharmacy}, {"UNPOSTZUD", user.posting},
                                    {"ADMINISTRATOR", user.administrator}, {"CANCELLED", user.cancelled}});
        }
        db.writeConfig(db.folder());
        QDir::setCurrent(db.folder());
    }
    ~AppFixture()
    {
        app.reset();
        QDir::setCurrent(m_previousFolder);
    }

    // A dialog step that types a name and password into the login dialog and presses Login.
    static ScriptedDialogs::Step signIn(const QString &login, const QString &password)
    {
        return [login, password](QDialog &dialog) {
            auto &box = static_cast<LoginDialog &>(dialog);
            box.edit_username->setText(login);
            box.edit_password->setText(password);
            QTest::mouseClick(box.loginButton, Qt::LeftButton);
            return dialog.result();
        };
    }

    // Creates the program's objects and runs the main window's start-up, signing in as `login`.
    void start(const QString &login = "doctor", const QString &password = "doc1") { app = launch(login, password); }

    // Another program on the same database, as on a second workstation: its own objects and
    // connections, signed in as `login`. It must go before the fixture does.
    std::unique_ptr<ZudApp> launch(const QString &login, const QString &password)
    {
        auto program = std::make_unique<ZudApp>();
        dialogs.steps << signIn(login, password);
        program->mainWindow->startUp();
        return program;
    }

    // Opens an admission from the in-patient list as a double-click does (admitted or discharged
    // list by the admission's state).
    void viewPatient(qint64 id)
    {
        const bool discharged = !db.scalar("SELECT DATETIMEDISCHARGED FROM HIS_HOSPITALRECORD WHERE ID = ?", {id}).isNull();
        main().statusGroup->button(discharged ? 1 : 0)->setChecked(true);
        main().search(QString());
        QVERIFY(dm().brw_IpdList.locate(u"ID", id));
        main().viewPatientAction->trigger();
    }

    Tdm_1 &dm() { return *app->dm_1; }
    MainWindow &main() { return *app->mainWindow; }

    TestDb db;
    ScriptedMessages messages;
    ScriptedDialogs dialogs;
    std::unique_ptr<ZudApp> app;

private:
    QString m_previousFolder;
};
