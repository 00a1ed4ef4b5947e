/*
 * Runs the modeless users window: a grid over dm.qry_Users, a search box, and Add and Edit buttons
 * that open the CredentialsDialog given to attach. attach must come before any add or edit,
 * because m_credentials starts null and credentials() uses it without a check. Each action checks
 * the Administrator right first and does nothing without it. Each reset of qry_Users refreshes the
 * footer count, and the window closes when the session signs out.
 */
#include "UsersWindow.h"

#include "DatasetGrid.h"
#include "DatasetTableModel.h"
#include "DialogRunner.h"
#include "Guard.h"
#include "Icons.h"
#include "Rights.h"
#include "Session.h"
#include "Tdm_1.h"
#include "CredentialsDialog.h"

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
    // Both icons are built once and shared by every row of the two icon columns.
    static const QIcon yes = Icons::answer(true), no = Icons::answer(false);
    // Produces a per-row cell function that looks up the field's index on each call and picks the
    // yes or no icon from isYes.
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

UsersWindow::UsersWindow(Tdm_1 &dm, const Session &session, QWidget *parent) : QDialog(parent), m_dm(dm), m_session(session)
{
    setObjectName(QStringLiteral("usersWindow"));
    setWindowTitle(QStringLiteral("Users"));
    setModal(false);

    searchLabel = new QLabel(QStringLiteral("Search:"), this);
    searchLabel->setObjectName(QStringLiteral("searchLabel"));
    searchEdit = new QLineEdit(this);
    searchEdit->setObjectName(QStringLiteral("searchEdit"));
    searchEdit->setMaxLength(CredentialsDialog::nameLength);
    // The trailing action is the search button; it runs the same search as Enter in the box.
    QAction *searchButton = searchEdit->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView), QLineEdit::TrailingPosition);
    searchButton->setObjectName(QStringLiteral("searchButton"));
    searchButton->setToolTip(QStringLiteral("Search"));

    grid = new DatasetGrid(new DatasetTableModel(dm.qry_Users, userColumns()), QStringLiteral("usersTable"), this);
    grid->setEmptyText(QStringLiteral("No Display To Display"));
    usersTable = grid->view();

    const auto button = [this](const char *name, const QString &caption) {
        auto *created = new QPushButton(caption, this);
        created->setObjectName(QString::fromLatin1(name));
        // Turning off auto-default keeps Enter in the search box from also clicking Add.
        created->setAutoDefault(false);
        return created;
    };
    addButton = button("addButton", QStringLiteral("&Add"));
    editButton = button("editButton", QStringLiteral("&Edit"));
    closeButton = button("closeButton", QStringLiteral("&Close"));

    auto *top = new QHBoxLayout;
    top->addWidget(addButton);
    top->addWidget(editButton);
    top->addStretch(1);
    top->addWidget(searchLabel);
    top->addWidget(searchEdit);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(closeButton);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(grid, 1);
    layout->addLayout(bottom);
    setFixedSize(640, 480);

    connect(searchButton, &QAction::triggered, this, guard([this] { search(); }));
    connect(searchEdit, &QLineEdit::returnPressed, this, guard([this] { search(); }));
    connect(addButton, &QPushButton::clicked, this, guard([this] { addUser(); }));
    connect(editButton, &QPushButton::clicked, this, guard([this] { editUser(); }));
    connect(grid, &DatasetGrid::rowDoubleClicked, this, guard([this] { editUser(); }));
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    connect(&dm.qry_Users, &AbstractDataset::reset, this, &UsersWindow::updateFooter);
    // The users are the administrator's who opened the window: they go when that user leaves.
    connect(&session, &Session::signedOut, this, &QWidget::close);
    // Shows the count straight away; the dataset is inactive until openUsers, so the count shows
    // 0.
    updateFooter();
}

void UsersWindow::attach(CredentialsDialog &credentials)
{
    m_credentials = &credentials;
}

void UsersWindow::showUsers()
{
    // Without the right the window is neither reopened nor refreshed.
    if (!mayUse(m_session, Right::Administrator))
        return;
    searchEdit->clear();
    m_dm.openUsers();
    setWindowTitle(QStringLiteral("Users"));
    show();
    // raise and activateWindow bring forward a window that is already open.
    raise();
    activateWindow();
}

void UsersWindow::search()
{
    if (!mayUse(m_session, Right::Administrator))
        return;
    m_dm.searchUsers(searchEdit->text());
}

void UsersWindow::addUser()
{
    if (!mayUse(m_session, Right::Administrator))
        return;
    m_dm.qry_Users.append();
    credentials(true);
}

void UsersWindow::editUser()
{
    if (!mayUse(m_session, Right::Administrator))
        return;
    const Dataset &users = m_dm.qry_Users;
    // Nothing happens with an inactive or empty dataset or with no current row, such as row -1 of
    // 0.
    if (!users.isActive() || users.currentRow() < 0 || users.currentRow() >= users.recordCount())
        return;
    m_dm.qry_Users.edit();
    credentials(false);
}

// The dialog comes back until the user is written or the dialog is left: a refusal or a failed
// write keeps what was typed.
void UsersWindow::credentials(bool adding)
{
    Dataset &users = m_dm.qry_Users;
    // Adding passes id 0 to the duplicate check; editing passes the user's own ID, so keeping its
    // login is not refused.
    const qint64 id = adding ? 0 : users[u"ID"].asLargeInt();
    for (;;) {
        // The dialog is shown again each time round, so its toggle and focus are reset every time.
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
        // Writes only after acceptable passes and guarded succeeds, and takes an ID above 0 as a
        // written user. On success it searches again and moves to that ID; otherwise the loop
        // shows the typed values again.
        if (guarded([&] { saved = acceptable(id) ? m_dm.saveUser(m_session.userid, adding) : 0; }) && saved > 0) {
            search();
            m_dm.qry_Users.locate(u"ID", saved);
            return;
        }
    }
}

bool UsersWindow::acceptable(qint64 userId)
{
    const Dataset &user = m_dm.qry_Users;
    QString refusal;
    // The checks stop at the first failure, so a blank login hides a blank password.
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

void UsersWindow::updateFooter()
{
    const Dataset &users = m_dm.qry_Users;
    // The footer's single span shows the record count, or 0 when the dataset is inactive.
    grid->footer()->setSpans({{0, 0, QString::number(users.isActive() ? users.recordCount() : 0), Qt::AlignLeft | Qt::AlignVCenter}});
}
