/*
 * Runs the modeless users window: a grid over dm.qry_Users, a search box, and Add and Edit buttons
 * that open the credentials dialog given to attach. attach must come before any add or edit,
 * because m_credentials starts null and credentials() uses it without a check. Every action asks
 * for the Administrator right again and does nothing without it. Each reset of qry_Users refreshes
 * the footer's record count, and signing out of the session closes the window.
 */
#include "Tf_Users.h"

#include "DatasetGrid.h"
#include "DatasetTableModel.h"
#include "DialogRunner.h"
#include "Guard.h"
#include "Icons.h"
#include "Rights.h"
#include "Session.h"
#include "Tdm_1.h"
#include "Tf_UserTemp.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

QList<ColumnSpec> userColumns()
{
    // The two icons are made once and shared by every row of both icon columns.
    static const QIcon yes = Icons::answer(true), no = Icons::answer(false);
    // Returns a cell function that looks up the field's index on each call and shows the yes icon
    // when isYes holds for that row's value.
    const auto icon = [](QStringView field, std::function<bool(const QVariant &)> isYes) {
        return [field, isYes](const AbstractDataset &users, int row) -> QVariant {
            return isYes(users.valueAt(row, users.fieldIndex(field))) ? yes : no;
        };
    };
    return {
        {"USER NAME", "LOGINNAME"},
        {"NAME", "NAME"},
        {"DOCTOR", "ISDOCTOR", Qt::AlignCenter, {}, {}, icon(u"ISDOCTOR", [](const QVariant &v) { return v.toBool(); }), false},
        {"RX ACCESS", "PHARMACYACCESS", Qt::AlignCenter, {}, {},
         icon(u"PHARMACYACCESS", [](const QVariant &v) { return Values::asString(v) == u"Y"; }), false},
    };
}

} // namespace

Tf_Users::Tf_Users(Tdm_1 &dm, const Session &session, QWidget *parent) : QDialog(parent), m_dm(dm), m_session(session)
{
    setObjectName(QStringLiteral("f_Users"));
    setWindowTitle(QStringLiteral("Users"));
    setModal(false);

    cxLabel1 = new QLabel(QStringLiteral("Search:"), this);
    cxLabel1->setObjectName(QStringLiteral("cxLabel1"));
    cxButtonEdit1 = new QLineEdit(this);
    cxButtonEdit1->setObjectName(QStringLiteral("cxButtonEdit1"));
    cxButtonEdit1->setMaxLength(Tf_UserTemp::nameLength);
    // The trailing action serves as the search button; triggering it runs search like Enter does.
    QAction *searchButton = cxButtonEdit1->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView), QLineEdit::TrailingPosition);
    searchButton->setObjectName(QStringLiteral("searchButton"));
    searchButton->setToolTip(QStringLiteral("Search"));

    grid = new DatasetGrid(new DatasetTableModel(dm.qry_Users, userColumns()), QStringLiteral("cxGrid1DBTableView1"), this);
    grid->setEmptyText(QStringLiteral("No Display To Display"));
    cxGrid1DBTableView1 = grid->view();

    const auto button = [this](const char *name, const QString &caption) {
        auto *created = new QPushButton(caption, this);
        created->setObjectName(QString::fromLatin1(name));
        // Without auto-default, Enter in the search box only emits returnPressed and does not also
        // press Add.
        created->setAutoDefault(false);
        return created;
    };
    cxButton3 = button("cxButton3", QStringLiteral("&Add"));
    cxButton1 = button("cxButton1", QStringLiteral("&Edit"));
    cxButton2 = button("cxButton2", QStringLiteral("&Close"));

    auto *top = new QHBoxLayout;
    top->addWidget(cxButton3);
    top->addWidget(cxButton1);
    top->addStretch(1);
    top->addWidget(cxLabel1);
    top->addWidget(cxButtonEdit1);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(cxButton2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(grid, 1);
    layout->addLayout(bottom);
    setFixedSize(640, 480);

    connect(searchButton, &QAction::triggered, this, guard([this] { search(); }));
    connect(cxButtonEdit1, &QLineEdit::returnPressed, this, guard([this] { search(); }));
    connect(cxButton3, &QPushButton::clicked, this, guard([this] { addUser(); }));
    connect(cxButton1, &QPushButton::clicked, this, guard([this] { editUser(); }));
    connect(grid, &DatasetGrid::rowDoubleClicked, this, guard([this] { editUser(); }));
    connect(cxButton2, &QPushButton::clicked, this, &QWidget::close);
    connect(&dm.qry_Users, &AbstractDataset::reset, this, &Tf_Users::updateFooter);
    // The users are the administrator's who opened the window: they go when that user leaves.
    connect(&session, &Session::signedOut, this, &QWidget::close);
    // Fills the footer at once; before openUsers the dataset is inactive and the count shows 0.
    updateFooter();
}

void Tf_Users::attach(Tf_UserTemp &credentials)
{
    m_credentials = &credentials;
}

void Tf_Users::showUsers()
{
    // Without the right the call returns silently, and the window stays as it was.
    if (!mayUse(m_session, Right::Administrator))
        return;
    cxButtonEdit1->clear();
    m_dm.openUsers();
    setWindowTitle(QStringLiteral("Users"));
    show();
    // raise and activateWindow bring an already open window to the front.
    raise();
    activateWindow();
}

void Tf_Users::search()
{
    if (!mayUse(m_session, Right::Administrator))
        return;
    m_dm.searchUsers(cxButtonEdit1->text());
}

void Tf_Users::addUser()
{
    if (!mayUse(m_session, Right::Administrator))
        return;
    m_dm.qry_Users.append();
    credentials(true);
}

void Tf_Users::editUser()
{
    if (!mayUse(m_session, Right::Administrator))
        return;
    const Dataset &users = m_dm.qry_Users;
    // An inactive or empty dataset, or no current row (for example row -1 of 0 records), leaves
    // nothing to edit.
    if (!users.isActive() || users.currentRow() < 0 || users.currentRow() >= users.recordCount())
        return;
    m_dm.qry_Users.edit();
    credentials(false);
}

// The dialog comes back until the user is written or the dialog is left: a refusal or a failed
// write keeps what was typed.
void Tf_Users::credentials(bool adding)
{
    Dataset &users = m_dm.qry_Users;
    // A new user has id 0; an edited user passes its own ID so that acceptable does not count its
    // own login as taken.
    const qint64 id = adding ? 0 : users[u"ID"].asLargeInt();
    for (;;) {
        // Resets the password toggle and focus each time round, since the dialog object is reused.
        m_credentials->prepare();
        if (execDialog(*m_credentials) != QDialog::Accepted) {
            users.cancel();
            // A row kept from a failed write goes with the search's fresh rows.
            if (users.hasPendingUpdates())
                search();
            return;
        }
        // The right is asked again as the user is written: the window may outlive its user.
        if (!mayUse(m_session, Right::Administrator)) {
            users.cancel();
            return;
        }
        qint64 saved = 0;
        // Saving happens only when acceptable passes and guarded reports success, and only an ID
        // above 0 counts as written. On success the list is searched again and the cursor moves to
        // the written user; otherwise the loop shows the dialog again.
        if (guarded([&] { saved = acceptable(id) ? m_dm.saveUser(m_session.userid, adding) : 0; }) && saved > 0) {
            search();
            m_dm.qry_Users.locate(u"ID", saved);
            return;
        }
    }
}

bool Tf_Users::acceptable(qint64 userId)
{
    const Dataset &user = m_dm.qry_Users;
    QString refusal;
    // The checks run in order and the first failure wins: a blank login and a blank password
    // report only the username.
    if (user[u"LOGINNAME"].isBlank())
        refusal = QStringLiteral("Username cannot be empty!");
    else if (user[u"LOGINPASSWORD"].isBlank())
        refusal = QStringLiteral("Password cannot be empty!");
    else if (m_dm.loginTaken(user[u"LOGINNAME"].asString(), userId))
        refusal = QStringLiteral("Username already exists!");
    if (refusal.isEmpty())
        return true;
    Messages::warning(refusal);
    return false;
}

void Tf_Users::updateFooter()
{
    const Dataset &users = m_dm.qry_Users;
    // One footer span holds the record count, with 0 while the dataset is inactive.
    grid->footer()->setSpans({{0, 0, QString::number(users.isActive() ? users.recordCount() : 0), Qt::AlignLeft | Qt::AlignVCenter}});
}
