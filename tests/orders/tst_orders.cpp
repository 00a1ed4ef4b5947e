/*
 * Qt Test suite that drives the orders tab and its order dialog against a fixture database, which
 * records opened dialogs and shown messages instead of displaying them. Each test signs in a user,
 * queues scripted dialog steps on the fixture, clicks a tab button, and then checks the
 * HIS_DOCTORSORDER rows, the tab's list and the recorded messages. init builds a fresh fixture,
 * dialog and tab for every test, and cleanup tears them down again. The tab holds references to
 * the fixture's data module and session and to the dialog, so those must outlive it.
 */
#include "DatasetGrid.h"
#include "OrdersFixture.h"
#include "OrdersTab.h"
#include "TextArrival.h"
#include "DoctorOrderDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>

#include <memory>

using Kind = MessageService::Kind;

class TestOrders : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void newOrderFollowsThePhysicianLink_data();
    void newOrderFollowsThePhysicianLink();
    void onlyPhysiciansValidate();
    void physicianValidationTakesTheServerClock();
    void admissionWithoutPhysiciansCannotSaveAnOrder();
    void orderedByShowsActivePhysiciansOnly();
    void editWithAnEmptyListDoesNothing();
    void postedSummaryMakesTheOrdersReadOnly();
    void postedOrderTextTakesNoText_data();
    void postedOrderTextTakesNoText();
    void checkOfTheTab_data();
    void checkOfTheTab();
    void orderTextInput_data();
    void orderTextInput();
    void databaseErrorKeepsEarlierOrders();
    void refusedWriteIsShownAndRetriedOnce_data();
    void refusedWriteIsShownAndRetriedOnce();
    void orderDatesStoreTheDateOnly();
    void emptyValidationDateStartsToday();

private:
    // A dialog step that picks the first requesting physician, types `text` and saves when it can.
    static ScriptedDialogs::Step fillOrder(const QString &text);
    // Uses a static_cast with no runtime check, so it relies on every dialog the fixture runs in
    // these tests being the DoctorOrderDialog handed to the tab.
    static DoctorOrderDialog &orderDialog(QDialog &dialog) { return static_cast<DoctorOrderDialog &>(dialog); }
    // With orderId 0 it reads from the row with the highest ID, which is the most recently
    // inserted order. `name` is pasted into the SQL, so it must be a plain column name.
    QVariant column(const QString &name, qint64 orderId = 0);
    // Counts every row in the table, whatever its admission or CANCELLED flag.
    int orders() { return m_fixture->db.scalar("SELECT COUNT(*) FROM HIS_DOCTORSORDER").toInt(); }
    // Reads display text from the tab's table model. Column 2 is the order text, 3 the requesting
    // physician and 4 the creator.
    QString cell(int row, int column) const;

    std::unique_ptr<OrdersFixture> m_fixture;
    std::unique_ptr<QWidget> m_host;
    std::unique_ptr<DoctorOrderDialog> m_dialog;
    // Owned by m_host through Qt parenting, not by this raw pointer.
    OrdersTab *m_tab = nullptr;
};

void TestOrders::init()
{
    // The fixture is built first because the dialog and the tab are constructed from its data
    // module and session.
    m_fixture = std::make_unique<OrdersFixture>();
    m_fixture->open(m_fixture->admission);
    m_dialog = std::make_unique<DoctorOrderDialog>(m_fixture->dm, m_fixture->session);
    m_host = std::make_unique<QWidget>();
    // The tab gets m_host as its parent, so destroying m_host deletes the tab.
    m_tab = new OrdersTab(m_fixture->dm, m_fixture->session, *m_dialog, m_host.get());
    m_tab->setAdmission(m_fixture->admission);
}

// The order matters: dropping m_host first deletes the tab while the dialog and the fixture it
// refers to still exist; the dialog then goes before the fixture it was built on.
void TestOrders::cleanup()
{
    m_host.reset();
    m_dialog.reset();
    m_fixture.reset();
}

// When the admission has no physicians, the combo is empty and index 0 selects nothing. Save then
// stays disabled and the step returns Rejected without clicking it.
ScriptedDialogs::Step TestOrders::fillOrder(const QString &text)
{
    return [text](QDialog &dialog) {
        DoctorOrderDialog &order = orderDialog(dialog);
        order.requestedByBox->setCurrentIndex(0);
        // Typed key by key, so the dialog's per-key filtering and upper-casing apply; for example
        // "give paracetamol 500 mg" is stored as "GIVE PARACETAMOL 500 MG".
        QTest::keyClicks(order.orderMemo, text);
        if (!order.saveButton->isEnabled())
            return int(QDialog::Rejected);
        QTest::mouseClick(order.saveButton, Qt::LeftButton);
        // Reports whatever result the dialog set when Save was clicked, so a failed save shows up
        // in the tab as the dialog would report it.
        return dialog.result();
    };
}

QVariant TestOrders::column(const QString &name, qint64 orderId)
{
    return orderId ? m_fixture->db.scalar("SELECT " + name + " FROM HIS_DOCTORSORDER WHERE ID = ?", {orderId})
                   : m_fixture->db.scalar("SELECT " + name + " FROM HIS_DOCTORSORDER ORDER BY ID DESC LIMIT 1");
}

QString TestOrders::cell(int row, int column) const
{
    return m_tab->ordersTable->model()->index(row, column).data().toString();
}

void TestOrders::newOrderFollowsThePhysicianLink_data()
{
    // The login decides the order: a nurse without a physician link writes a phone order (P) that
    // is already validated, while a doctor writes a D order left unvalidated.
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("validated");
    QTest::newRow("no physician link: a validated phone order") << "nurse" << "P" << "Y";
    QTest::newRow("physician: an unvalidated doctor's order") << "doctor" << "D" << "N";
}

void TestOrders::newOrderFollowsThePhysicianLink()
{
    QFETCH(QString, login);
    QFETCH(QString, type);
    QFETCH(QString, validated);
    m_fixture->signIn(login);
    m_fixture->dialogs.steps << fillOrder("give paracetamol 500 mg");
    QTest::mouseClick(m_tab->addOrderButton, Qt::LeftButton);

    QCOMPARE(m_fixture->dialogs.opened, QStringList{"doctorOrderDialog"});
    QCOMPARE(m_dialog->windowTitle(), "New Doctors Order");
    QVERIFY2(m_fixture->messages.shown.isEmpty(), qPrintable(m_fixture->messages.texts().join('|')));
    // Read after signIn, because signing in sets the session's user id.
    const qint64 user = m_fixture->session.userid;
    QCOMPARE(orders(), 1);
    QCOMPARE(column("ORDERTYPE").toString(), type);
    QCOMPARE(column("VALIDATE").toString(), validated);
    // The validator is stamped only when the order is validated; otherwise the column stays NULL.
    if (validated == "Y")
        QCOMPARE(column("ORDERVALIDATEBY").toLongLong(), user);
    else
        QVERIFY(column("ORDERVALIDATEBY").isNull());
    QCOMPARE(column("CREATEDBY").toLongLong(), user);
    QCOMPARE(column("HOSPITALRECNO").toLongLong(), m_fixture->admission);
    // fillOrder picked the first physician in the combo, and the stored id is 1, which the list
    // shows as DR. JOSE RIZAL.
    QCOMPARE(column("ORDERREQUESTEDBY").toInt(), 1);
    QCOMPARE(column("DOCTORSORDER").toString(), "GIVE PARACETAMOL 500 MG");
    for (const auto &[name, value] : {std::pair{"STATUS", "SAVED"}, {"EXCLUDE", "N"}, {"CANCELLED", "N"}})
        QCOMPARE(column(name).toString(), value);
    QVERIFY(!column("CREATEDDATETIME").isNull());
    QVERIFY(!column("DATEORDERED").isNull());
    // The list shows the new order with its creator's name.
    QCOMPARE(m_tab->ordersTable->model()->rowCount(), 1);
    QCOMPARE(cell(0, 2), "GIVE PARACETAMOL 500 MG");
    QCOMPARE(cell(0, 3), "DR. JOSE RIZAL");
    QCOMPARE(cell(0, 4), m_fixture->session.username);
    // The footer counts the listed rows, here the single new order.
    QCOMPARE(m_tab->grid->footer()->textAt(1), "Number of Patients: 1");
}

void TestOrders::onlyPhysiciansValidate()
{
    m_fixture->signIn("nurse");
    m_fixture->dialogs.steps << [this](QDialog &dialog) {
        DoctorOrderDialog &order = orderDialog(dialog);
        // The assertions sit in an immediately invoked void lambda because QVERIFY and QCOMPARE
        // return from their enclosing function on failure, and the step itself has to return an
        // int.
        [&] {
            QVERIFY(order.validateBox->isChecked()); // a phone order starts validated
            QTest::mouseClick(order.validateBox, Qt::LeftButton);
            QVERIFY(m_fixture->messages.shown.isEmpty()); // unticking is anyone's right
            QTest::mouseClick(order.validateBox, Qt::LeftButton);
            QCOMPARE(m_fixture->messages.texts(Kind::Information), QStringList{"Your account is not allowed to validate doctors order."});
            QVERIFY(!order.validateBox->isChecked());
        }();
        // The box was left unticked after the refused re-tick, so the saved order stays
        // unvalidated.
        return fillOrder("observe")(dialog);
    };
    QTest::mouseClick(m_tab->addOrderButton, Qt::LeftButton);
    QCOMPARE(column("VALIDATE").toString(), "N");
    QVERIFY(column("ORDERVALIDATEBY").isNull());
}

void TestOrders::physicianValidationTakesTheServerClock()
{
    m_fixture->signIn("doctor");
    m_fixture->dialogs.steps << fillOrder("cbc");
    QTest::mouseClick(m_tab->addOrderButton, Qt::LeftButton);
    const qint64 id = column("ID").toLongLong();
    QCOMPARE(column("VALIDATE", id).toString(), "N");
    // check() fails and warns while any listed order is unvalidated; the messages are then cleared
    // so the second half starts from none.
    QCOMPARE(m_tab->check(), false);
    QCOMPARE(m_fixture->messages.texts(Kind::Warning),
             QStringList{"There is/are still invalidated Dr's order found! Pls. validate all orders."});
    m_fixture->messages.clear();

    QStringList statements;
    // Records every SQL statement run on db_1 during the edit.
    m_fixture->dm.db_1.setTrace([&](const QString &sql, const QSqlQuery &) { statements << sql; });
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    m_fixture->dialogs.steps << [&](QDialog &dialog) {
        DoctorOrderDialog &order = orderDialog(dialog);
        // A stale date is typed into the validation field first. The stored timestamp is still
        // required to be at least `before`, so validating takes the time from the server query
        // rather than from the field.
        order.validatedTimeEdit->setDate(QDate(2020, 1, 1));
        // Cleared here so the first recorded statement is the one caused by the validation click.
        statements.clear();
        QTest::mouseClick(order.validateBox, Qt::LeftButton);
        QTest::mouseClick(order.saveButton, Qt::LeftButton);
        return dialog.result();
    };
    QTest::mouseClick(m_tab->editOrderButton, Qt::LeftButton);
    // Removes the trace before `statements` goes out of scope, since the callback captures it by
    // reference.
    m_fixture->dm.db_1.setTrace({});

    QCOMPARE(m_dialog->windowTitle(), "Update Doctors Order");
    QCOMPARE(statements.first(), "SELECT CURRENT_TIMESTAMP AS NOW\nFROM SYS_COMPANYLIST\n\n;"); // brw_ST
    QCOMPARE(column("VALIDATE", id).toString(), "Y");
    QCOMPARE(column("ORDERVALIDATEBY", id).toLongLong(), m_fixture->doctorId);
    QCOMPARE(column("UPDATEDBY", id).toLongLong(), m_fixture->doctorId);
    QVERIFY(!column("UPDATEDATETIME", id).isNull());
    QVERIFY(Values::asDateTime(column("ORDERVALIDATEDDATETIME", id)) >= before);
    // After saving, the data module's current row is still the order that was edited.
    QCOMPARE(m_fixture->dm.qry_DocOrder[u"ID"].asLargeInt(), id); // the edited order stays selected
    QVERIFY(m_tab->check());
    QVERIFY(m_fixture->messages.shown.isEmpty());
}

void TestOrders::admissionWithoutPhysiciansCannotSaveAnOrder()
{
    // An admission created with a null argument has no physicians, so the dialog's physician combo
    // starts empty.
    const qint64 other = m_fixture->addAdmission(QVariant());
    m_fixture->open(other);
    m_tab->setAdmission(other);
    m_fixture->signIn("doctor");
    int physicians = -1;
    m_fixture->dialogs.steps << [&](QDialog &dialog) {
        physicians = orderDialog(dialog).requestedByBox->count();
        return fillOrder("ambulate")(dialog);
    };
    QTest::mouseClick(m_tab->addOrderButton, Qt::LeftButton);
    QCOMPARE(physicians, 0);
    QCOMPARE(m_fixture->dialogs.opened.size(), 1);
    QCOMPARE(orders(), 0);
    // Cancelling the dialog removes the row that was appended for the new order, so the list stays
    // empty.
    QCOMPARE(m_tab->ordersTable->model()->rowCount(), 0); // the cancelled new row is gone
}

void TestOrders::orderedByShowsActivePhysiciansOnly()
{
    // Four rows are inserted: active orders for physicians 1 and 2, one for physician 99, and a
    // cancelled order for physician 1. Only the three uncancelled rows are expected in the list,
    // in insertion order.
    for (const auto &[physician, cancelled] : {std::pair{1, "N"}, {2, "N"}, {99, "N"}, {1, "Y"}})
        m_fixture->db.insert("HIS_DOCTORSORDER", {{"HOSPITALRECNO", m_fixture->admission}, {"CANCELLED", cancelled},
                                                  {"ORDERREQUESTEDBY", physician}, {"CREATEDBY", m_fixture->doctorId},
                                                  {"VALIDATE", "Y"}, {"DOCTORSORDER", "ORDER"}});
    m_tab->search();
    QCOMPARE(m_tab->ordersTable->model()->rowCount(), 3); // the order removed elsewhere is not listed
    QCOMPARE(cell(0, 3), "DR. JOSE RIZAL");
    QCOMPARE(cell(1, 3), QString()); // removed from the physicians' list
    QCOMPARE(cell(2, 3), QString()); // not in it at all
    QCOMPARE(cell(0, 4), "DR. JOSE RIZAL");
}

void TestOrders::editWithAnEmptyListDoesNothing()
{
    m_fixture->signIn("doctor");
    // With no row selected, Edit opens no dialog, shows no message and leaves the dataset out of
    // edit mode.
    QTest::mouseClick(m_tab->editOrderButton, Qt::LeftButton);
    QVERIFY(m_fixture->dialogs.opened.isEmpty());
    QVERIFY(m_fixture->messages.shown.isEmpty());
    QVERIFY(!m_fixture->dm.qry_DocOrder.isEditing());
}

void TestOrders::postedSummaryMakesTheOrdersReadOnly()
{
    m_fixture->signIn("doctor");
    m_fixture->dialogs.steps << fillOrder("npo");
    QTest::mouseClick(m_tab->addOrderButton, Qt::LeftButton);
    // refreshControls is called after each state change so that the button states checked next
    // reflect whether the summary is posted.
    m_tab->refreshControls();
    QVERIFY(m_tab->addOrderButton->isEnabled());

    m_fixture->post();
    m_tab->refreshControls();
    QVERIFY(!m_tab->addOrderButton->isEnabled());
    // Editing stays available after posting, but only as a read-only view.
    QVERIFY(m_tab->editOrderButton->isEnabled());
    m_fixture->dialogs.steps << [](QDialog &dialog) {
        DoctorOrderDialog &order = orderDialog(dialog);
        [&] {
            QCOMPARE(order.orderMemo->toPlainText(), "NPO");
            QVERIFY(order.orderMemo->isReadOnly());
            // Every editor and the Save button must be disabled; the object name in the failure
            // text identifies the offending one.
            for (QWidget *editor : {static_cast<QWidget *>(order.requestedByBox), static_cast<QWidget *>(order.validateBox),
                                    static_cast<QWidget *>(order.orderedDateEdit), static_cast<QWidget *>(order.validatedTimeEdit),
                                    static_cast<QWidget *>(order.saveButton)})
                QVERIFY2(!editor->isEnabled(), qPrintable(editor->objectName()));
        }();
        return int(QDialog::Rejected);
    };
    QTest::mouseClick(m_tab->editOrderButton, Qt::LeftButton);
    QCOMPARE(m_fixture->dialogs.opened.size(), 2);
    // Rejecting the read-only dialog leaves no open edit and no update stamp behind.
    QVERIFY(!m_fixture->dm.qry_DocOrder.isEditing());
    QVERIFY(column("UPDATEDBY").isNull());
}

void TestOrders::postedOrderTextTakesNoText_data()
{
    // Supplies the rows, each with an int "way" column naming how text reaches the widget.
    TextArrival::addWays();
}

// The order text of a posted summary is read-only however text comes to it.
void TestOrders::postedOrderTextTakesNoText()
{
    QFETCH(int, way);
    m_fixture->signIn("doctor");
    m_fixture->dialogs.steps << fillOrder("npo");
    QTest::mouseClick(m_tab->addOrderButton, Qt::LeftButton);
    m_fixture->post();
    QString shown;
    m_fixture->dialogs.steps << [&](QDialog &dialog) {
        QPlainTextEdit *memo = orderDialog(dialog).orderMemo;
        // The cursor is put at the end, so any text that gets through would be appended after
        // "NPO".
        memo->moveCursor(QTextCursor::End);
        TextArrival::send(memo, TextArrival::Way(way), "ZZZQ");
        shown = memo->toPlainText();
        // Returning Accepted checks that the tab still writes nothing for a posted summary.
        return int(QDialog::Accepted); // as if saved: nothing is to be written
    };
    QTest::mouseClick(m_tab->editOrderButton, Qt::LeftButton);
    QCOMPARE(shown, "NPO");
    QCOMPARE(column("DOCTORSORDER").toString(), "NPO");
}

void TestOrders::checkOfTheTab_data()
{
    QTest::addColumn<QStringList>("validations");
    QTest::addColumn<bool>("passes");
    QTest::addColumn<QStringList>("warnings");
    // With no orders, check fails with its own warning; a single unvalidated order among validated
    // ones is enough to fail it.
    QTest::newRow("no order") << QStringList{} << false << QStringList{"No data provided for Doctor's order!"};
    QTest::newRow("all validated") << QStringList{"Y", "Y"} << true << QStringList{};
    QTest::newRow("one not validated")
        << QStringList{"Y", "N", "N"} << false << QStringList{"There is/are still invalidated Dr's order found! Pls. validate all orders."};
}

void TestOrders::checkOfTheTab()
{
    QFETCH(QStringList, validations);
    QFETCH(bool, passes);
    QFETCH(QStringList, warnings);
    for (const QString &validate : validations)
        m_fixture->db.insert("HIS_DOCTORSORDER", {{"HOSPITALRECNO", m_fixture->admission}, {"CANCELLED", "N"}, {"VALIDATE", validate}});
    m_tab->search();
    // The cursor is moved to the last row so the final comparison can show that check() leaves it
    // on row 0, or at -1 when the list is empty.
    m_fixture->dm.qry_DocOrder.last();
    QCOMPARE(m_tab->check(), passes);
    QCOMPARE(m_fixture->messages.texts(Kind::Warning), warnings);
    // Every message check() shows uses the same caption.
    for (const auto &message : m_fixture->messages.shown)
        QCOMPARE(message.caption, "COURSE IN THE WARD");
    QCOMPARE(m_fixture->dm.qry_DocOrder.currentRow(), validations.isEmpty() ? -1 : 0);
}

void TestOrders::orderTextInput_data()
{
    QTest::addColumn<bool>("pasted");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("warnings");
    QTest::addColumn<bool>("saveEnabled");
    // Worked case: in `a "b" & c's <d> e`, the two quotes, &, ' and < are refused (5 typed
    // warnings), while > is kept. Upper-casing then gives "A B  CS D> E", with a double blank
    // where & stood between spaces.
    const QString special = QStringLiteral("a \"b\" & c's <d> e");
    // Each typed special character is refused with a warning; a pasted text warns once.
    QTest::newRow("typed special characters") << false << special << "A B  CS D> E" << 5 << true;
    QTest::newRow("pasted special characters") << true << special << "A B  CS D> E" << 1 << true;
    // Pasted text longer than the limit is cut to 2000 characters and upper-cased without any
    // warning.
    QTest::newRow("pasted beyond the limit") << true << QString(2100, u'x') << QString(2000, u'X') << 0 << true;
    // Blanks are stored as typed, but Save stays disabled and the memo keeps its red marking.
    QTest::newRow("blanks only") << false << "   " << "   " << 0 << false;
}

void TestOrders::orderTextInput()
{
    QFETCH(bool, pasted);
    QFETCH(QString, input);
    QFETCH(QString, stored);
    QFETCH(int, warnings);
    QFETCH(bool, saveEnabled);
    m_fixture->signIn("doctor");
    m_fixture->dialogs.steps << [&](QDialog &dialog) {
        DoctorOrderDialog &order = orderDialog(dialog);
        order.requestedByBox->setCurrentIndex(0);
        [&] {
            // The empty memo starts marked red, which the checks below tie to Save being disabled.
            QVERIFY(order.orderMemo->styleSheet().contains("red"));
            if (pasted) {
                QApplication::clipboard()->setText(input);
                QTest::keyClick(order.orderMemo, Qt::Key_V, Qt::ControlModifier);
            } else {
                QTest::keyClicks(order.orderMemo, input);
            }
            // A focus-out is sent by hand so the dialog's leave handling runs before the memo text
            // and the dataset field are compared.
            QFocusEvent leave(QEvent::FocusOut);
            QCoreApplication::sendEvent(order.orderMemo, &leave);
            QCOMPARE(order.orderMemo->toPlainText(), stored);
            QCOMPARE(m_fixture->dm.qry_DocOrder[u"DOCTORSORDER"].asString(), stored);
            QCOMPARE(order.saveButton->isEnabled(), saveEnabled);
            QCOMPARE(order.orderMemo->styleSheet().contains("red"), !saveEnabled);
            // One more key adds a character, except at the limit.
            QTest::keyClicks(order.orderMemo, "z");
            // For three blanks the extra key gives 4 characters; at 2000, the limit, the length
            // stays 2000.
            QCOMPARE(order.orderMemo->toPlainText().size(), std::min<qsizetype>(stored.size() + 1, DoctorOrderDialog::orderTextLength));
        }();
        return int(QDialog::Rejected);
    };
    QTest::mouseClick(m_tab->addOrderButton, Qt::LeftButton);
    // QStringList(n, text) builds n copies, so the count must match exactly, and zero means no
    // warning at all.
    QCOMPARE(m_fixture->messages.texts(Kind::Warning),
             QStringList(warnings, QStringLiteral("System cannot allow these special characters! [&&,<,\",']")));
    QCOMPARE(orders(), 0);
}

void TestOrders::databaseErrorKeepsEarlierOrders()
{
    m_fixture->signIn("doctor");
    m_fixture->dialogs.steps << fillOrder("first order");
    QTest::mouseClick(m_tab->addOrderButton, Qt::LeftButton);
    QCOMPARE(orders(), 1);

    // Only INSERT is refused, so the earlier order stays readable while the second save fails.
    m_fixture->db.refuseWrites("HIS_DOCTORSORDER", {"INSERT"});
    m_fixture->dialogs.steps << fillOrder("second order");
    QTest::mouseClick(m_tab->addOrderButton, Qt::LeftButton);
    const QStringList errors = m_fixture->messages.texts(Kind::Error);
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors[0].contains(TestDb::refusalText("HIS_DOCTORSORDER")), qPrintable(errors[0]));
    // The first order is the only row and is unchanged.
    QCOMPARE(m_fixture->db.scalar("SELECT DOCTORSORDER FROM HIS_DOCTORSORDER").toString(), "FIRST ORDER");
    QCOMPARE(orders(), 1);
}

void TestOrders::refusedWriteIsShownAndRetriedOnce_data()
{
    QTest::addColumn<bool>("editing");
    QTest::newRow("new order") << false;
    QTest::newRow("edited order") << true;
}

void TestOrders::refusedWriteIsShownAndRetriedOnce()
{
    QFETCH(bool, editing);
    m_fixture->signIn("doctor");
    if (editing) {
        m_fixture->dialogs.steps << fillOrder("first order");
        QTest::mouseClick(m_tab->addOrderButton, Qt::LeftButton);
    }
    const int before = orders();
    const auto attempt = [&] {
        m_fixture->messages.clear();
        // The leading blank is kept. When editing, the cursor starts at the front of the old text,
        // so the result is " CHANGEDFIRST ORDER".
        m_fixture->dialogs.steps << fillOrder(" changed");
        QTest::mouseClick(editing ? m_tab->editOrderButton : m_tab->addOrderButton, Qt::LeftButton);
    };
    const QString table = QStringLiteral("HIS_DOCTORSORDER");
    // Refused without naming statements, which covers the insert in the new-order case and the
    // update in the edited case.
    m_fixture->db.refuseWrites(table);
    attempt();
    const QStringList errors = m_fixture->messages.texts(Kind::Error);
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors[0].contains(TestDb::refusalText(table)), qPrintable(errors[0]));
    // The error is the only message, so no success notice follows the refused write.
    QCOMPARE(m_fixture->messages.shown.size(), 1); // nothing claims success
    QCOMPARE(orders(), before);
    if (editing)
        QCOMPARE(column("DOCTORSORDER").toString(), "FIRST ORDER");
    // The list shows what the database holds, not the refused order.
    QCOMPARE(m_tab->ordersTable->model()->rowCount(), before);
    // The dataset keeps no unsent changes after the refusal, so the retry below starts from the
    // stored row.
    QVERIFY(!m_fixture->dm.qry_DocOrder.hasPendingUpdates());

    m_fixture->db.allowWrites(table);
    // The same scripted attempt is repeated once writes are allowed, and this time it must succeed
    // without any message.
    attempt();
    QVERIFY2(m_fixture->messages.shown.isEmpty(), qPrintable(m_fixture->messages.texts().join('|')));
    QCOMPARE(orders(), 1);
    QCOMPARE(column("DOCTORSORDER").toString(), editing ? " CHANGEDFIRST ORDER" : " CHANGED"); // typed where the cursor stood
    QCOMPARE(m_tab->ordersTable->model()->rowCount(), 1);
}

void TestOrders::orderDatesStoreTheDateOnly()
{
    m_fixture->signIn("doctor");
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    m_fixture->dialogs.steps << [](QDialog &dialog) {
        // A calendar pick carries no time, so DATEORDERED is stored at midnight of that day.
        orderDialog(dialog).orderedDateEdit->setDate(QDate(2021, 3, 8)); // picked from the calendar
        return fillOrder("ambulate")(dialog);
    };
    QTest::mouseClick(m_tab->addOrderButton, Qt::LeftButton);
    QCOMPARE(Values::asDateTime(column("DATEORDERED")), QDateTime(QDate(2021, 3, 8), QTime(0, 0)));
    // The validation date the dialog started with keeps the time it was set at.
    QVERIFY(Values::asDateTime(column("ORDERVALIDATEDDATETIME")) >= before);
}

void TestOrders::emptyValidationDateStartsToday()
{
    m_fixture->signIn("doctor");
    // ORDERVALIDATEDDATETIME is not set, so the dialog opens with an empty validation date.
    m_fixture->db.insert("HIS_DOCTORSORDER", {{"HOSPITALRECNO", m_fixture->admission}, {"CANCELLED", "N"}, {"VALIDATE", "N"},
                                              {"ORDERREQUESTEDBY", 1}, {"DATEORDERED", QDateTime(QDate(2021, 3, 2), QTime(0, 0))},
                                              {"DOCTORSORDER", "CBC"}});
    m_tab->search();
    m_fixture->dialogs.steps << [](QDialog &dialog) {
        DoctorOrderDialog &order = orderDialog(dialog);
        [&] {
            // A date stored at midnight shows as that date in a time zone ahead of UTC too.
            QCOMPARE(order.orderedDateEdit->date(), QDate(2021, 3, 2));
            QVERIFY(order.validatedTimeEdit->text().trimmed().isEmpty());
            // Save stays disabled while the validation date is empty.
            QVERIFY(!order.saveButton->isEnabled());
            // Stepping the empty date edit up starts it at today, which enables Save.
            QTest::keyClick(order.validatedTimeEdit, Qt::Key_Up);
            QCOMPARE(order.validatedTimeEdit->date(), QDate::currentDate());
            QVERIFY(order.saveButton->isEnabled());
        }();
        QTest::mouseClick(order.saveButton, Qt::LeftButton);
        return dialog.result();
    };
    QTest::mouseClick(m_tab->editOrderButton, Qt::LeftButton);
    // Unlike a validation date the dialog filled in itself, a date started by the key is stored at
    // the start of today with no time.
    QCOMPARE(Values::asDateTime(column("ORDERVALIDATEDDATETIME")), QDate::currentDate().startOfDay());
    QCOMPARE(Values::asDateTime(column("DATEORDERED")), QDateTime(QDate(2021, 3, 2), QTime(0, 0))); // not touched
}

// QTEST_MAIN creates the QApplication that the widgets and the clipboard used above need.
QTEST_MAIN(TestOrders)
#include "tst_orders.moc"
