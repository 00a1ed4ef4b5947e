/*
 * Edits the current row of qry_DocOrder in a modal dialog with an order type, a requesting
 * physician, an order date, a validation tick with its date, and the order text. The text is
 * upper-cased and cut to orderTextLength before it reaches the row. manageui enables "&Save" only
 * for a complete order while the summary is not posted. It runs when the text box, either date or
 * the physician list loses focus, on every change of the row, and after a validation click.
 * FormShow is meant to run before each showing: it fills the order types, sets what may be edited
 * and brings the marks up to date.
 */
#include "Tf_DoctorOrder.h"

#include "Bindings.h"
#include "Guard.h"
#include "InputFilter.h"
#include "Session.h"
#include "Tdm_1.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

Tf_DoctorOrder::Tf_DoctorOrder(Tdm_1 &dm, const Session &session, QWidget *parent)
    : QDialog(parent), m_dm(dm), m_session(session)
{
    setObjectName(QStringLiteral("f_DoctorOrder"));
    setModal(true);

    auto *orderPanel = new QWidget(this);
    auto *orderLayout = new QVBoxLayout(orderPanel);
    orderLayout->setContentsMargins(0, 0, 0, 0);
    orderLayout->addWidget(new QLabel(QStringLiteral("DOCTORS ORDER :"), orderPanel));
    cxDBMemo1 = new QPlainTextEdit(orderPanel);
    cxDBMemo1->setObjectName(QStringLiteral("cxDBMemo1"));
    cxDBMemo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    orderLayout->addWidget(cxDBMemo1);

    splitter = new QSplitter(Qt::Vertical, this);
    splitter->addWidget(buildTopPanel());
    splitter->addWidget(orderPanel);
    // The order text pane below takes any extra height.
    splitter->setStretchFactor(1, 1);

    btnSave = new QPushButton(QStringLiteral("&Save"), this);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // With auto-default off, Enter in another control does not press Save or Cancel.
    for (QPushButton *button : {btnSave, btnCancel})
        button->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnSave);
    buttons->addWidget(btnCancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(splitter, 1);
    layout->addLayout(buttons);
    resize(640, 480);

    // Capitals and the length limit come first, so that the row receives the finished text.
    connect(cxDBMemo1, &QPlainTextEdit::textChanged, this, &Tf_DoctorOrder::normalizeOrderText);
    InputFilter::install(cxDBMemo1);
    Dataset &order = dm.qry_DocOrder;
    // The type list shows tb_OrderType's ORDER and writes its TYPE into the order's ORDERTYPE; the
    // physician list writes PHYSICIANSLISTID into ORDERREQUESTEDBY.
    bindLookup(ORDERTYPE, dm.tb_OrderType, QStringLiteral("TYPE"), QStringLiteral("ORDER"), order, QStringLiteral("ORDERTYPE"));
    bindLookup(ORDERREQUESTEDBY, dm.brw_PFList, QStringLiteral("PHYSICIANSLISTID"), QStringLiteral("DRNAME"), order,
               QStringLiteral("ORDERREQUESTEDBY"));
    bind(DATEORDERED, order, QStringLiteral("DATEORDERED"));
    bind(cxDBCheckBox3, order, QStringLiteral("VALIDATE"));
    bind(ORDERVALIDATEDDATETIME, order, QStringLiteral("ORDERVALIDATEDDATETIME"));
    bind(cxDBMemo1, order, QStringLiteral("DOCTORSORDER"));

    // Leaving an editor runs the save rule; so does every change of the order, so that "&Save" and
    // the memo's look never lag behind what the dialog shows.
    for (QWidget *editor : {static_cast<QWidget *>(cxDBMemo1), static_cast<QWidget *>(DATEORDERED),
                            static_cast<QWidget *>(ORDERVALIDATEDDATETIME), static_cast<QWidget *>(ORDERREQUESTEDBY)})
        editor->installEventFilter(this);
    connect(&order, &AbstractDataset::rowChanged, this, &Tf_DoctorOrder::cxDBMemo1Exit);
    connect(&order, &AbstractDataset::currentChanged, this, &Tf_DoctorOrder::cxDBMemo1Exit);
    // The click handler can write the row, so it runs under guard.
    connect(cxDBCheckBox3, &QCheckBox::clicked, this, guard([this] { cxDBCheckBox3Click(); }));
    connect(btnSave, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

QWidget *Tf_DoctorOrder::buildTopPanel()
{
    auto *panel = new QWidget(this);
    auto *grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);

    ORDERTYPE = new QComboBox(panel);
    ORDERTYPE->setObjectName(QStringLiteral("ORDERTYPE"));
    // The order type is never enabled here, not even by FormShow; it is shown only.
    ORDERTYPE->setEnabled(false);
    ORDERREQUESTEDBY = new QComboBox(panel);
    ORDERREQUESTEDBY->setObjectName(QStringLiteral("ORDERREQUESTEDBY"));
    DATEORDERED = new QDateEdit(panel);
    DATEORDERED->setObjectName(QStringLiteral("DATEORDERED"));
    cxDBCheckBox3 = new QCheckBox(QStringLiteral("VALIDATE"), panel);
    cxDBCheckBox3->setObjectName(QStringLiteral("cxDBCheckBox3"));
    ORDERVALIDATEDDATETIME = new QDateEdit(panel);
    ORDERVALIDATEDDATETIME->setObjectName(QStringLiteral("ORDERVALIDATEDDATETIME"));
    for (QDateEdit *date : {DATEORDERED, ORDERVALIDATEDDATETIME}) {
        date->setCalendarPopup(true);
        date->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
    }

    grid->addWidget(new QLabel(QStringLiteral("ORDER TYPE"), panel), 0, 0);
    grid->addWidget(ORDERTYPE, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("REQUESTED BY"), panel), 1, 0);
    grid->addWidget(ORDERREQUESTEDBY, 1, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("DATE ORDERED"), panel), 2, 0);
    grid->addWidget(DATEORDERED, 2, 1);
    grid->addWidget(cxDBCheckBox3, 3, 0);
    grid->addWidget(ORDERVALIDATEDDATETIME, 3, 1);
    grid->setColumnStretch(2, 1);
    return panel;
}

void Tf_DoctorOrder::FormShow()
{
    m_dm.fillOrderTypes();
    // Every editor is enabled exactly while the summary is not posted; the memo turns read-only
    // instead of disabled, so its text can still be scrolled and selected.
    const bool editable = !m_dm.summaryPosted();
    for (QWidget *editor : {static_cast<QWidget *>(ORDERREQUESTEDBY), static_cast<QWidget *>(cxDBCheckBox3),
                            static_cast<QWidget *>(DATEORDERED), static_cast<QWidget *>(ORDERVALIDATEDDATETIME)})
        editor->setEnabled(editable);
    cxDBMemo1->setReadOnly(!editable);
    // Brings the red mark and "&Save" up to date for the row just opened.
    cxDBMemo1Exit();
    cxDBMemo1->setFocus();
}

void Tf_DoctorOrder::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Brings the dialog to the front and gives it the keyboard at every showing.
    raise();
    activateWindow();
}

bool Tf_DoctorOrder::eventFilter(QObject *watched, QEvent *event)
{
    // Leaving the memo also refreshes its red border; leaving the other editors only reruns the
    // save rule. The event is passed on, not consumed.
    if (event->type() == QEvent::FocusOut) {
        if (watched == cxDBMemo1)
            cxDBMemo1Exit();
        else
            manageui();
    }
    return QDialog::eventFilter(watched, event);
}

void Tf_DoctorOrder::manageui()
{
    const Dataset &order = m_dm.qry_DocOrder;
    // Every part is required: text that is not blank, a physician id above 0, and both dates,
    // including the validation date when VALIDATE is not ticked. A physician id of 0 or null
    // leaves "&Save" disabled.
    const bool complete = order.isActive() && !order[u"DOCTORSORDER"].isBlank() && order[u"ORDERREQUESTEDBY"].asInteger() > 0 &&
                          !order[u"DATEORDERED"].isNull() && !order[u"ORDERVALIDATEDDATETIME"].isNull();
    btnSave->setEnabled(complete && !m_dm.summaryPosted());
}

void Tf_DoctorOrder::cxDBMemo1Exit()
{
    const bool blank = !m_dm.qry_DocOrder.isActive() || m_dm.qry_DocOrder[u"DOCTORSORDER"].isBlank();
    const QString look = blank ? QStringLiteral("QPlainTextEdit { border: 1px solid red; }") : QString();
    // The style sheet is set only when it changes, so the memo is not restyled on every change of
    // the row.
    if (cxDBMemo1->styleSheet() != look)
        cxDBMemo1->setStyleSheet(look);
    manageui();
}

void Tf_DoctorOrder::cxDBCheckBox3Click()
{
    Dataset &order = m_dm.qry_DocOrder;
    // Only a tick that sets "Y" acts; clearing the tick keeps the validation date it had.
    if (order[u"VALIDATE"].isY()) {
        // A user without a physician id (none or 0) is no physician.
        if (m_session.pfid <= 0) {
            Messages::information(QStringLiteral("Your account is not allowed to validate doctors order."));
            order[u"VALIDATE"] = QStringLiteral("N");
        } else {
            // The validation time is the server's, read through brw_ST, not the workstation's
            // clock.
            order[u"ORDERVALIDATEDDATETIME"] = m_dm.serverNow(m_dm.brw_ST);
        }
    }
    manageui();
}

// When the text is longer than orderTextLength, the excess is removed from just before the cursor,
// so the latest typing or paste gives way. For example, with a limit of 10 and 13 characters and
// the cursor at 8, characters 5 to 7 go and the cursor moves to 5. With the cursor at 1, one
// character goes from the start and the tail is cut to 10, leaving the cursor at 0. setPlainText
// fires textChanged again, but that pass finds nothing to change and returns.
void Tf_DoctorOrder::normalizeOrderText()
{
    const QString text = cxDBMemo1->toPlainText();
    QTextCursor cursor = cxDBMemo1->textCursor();
    int position = cursor.position();
    QString fixed = text;
    if (const qsizetype excess = fixed.size() - orderTextLength; excess > 0) {
        const qsizetype from = std::max<qsizetype>(0, position - excess);
        fixed.remove(from, position - from);
        fixed.truncate(orderTextLength); // the cursor stood too near the start to take it all back
        position = int(from);
    }
    fixed = fixed.toUpper();
    if (fixed == text)
        return;
    cxDBMemo1->setPlainText(fixed);
    cursor = cxDBMemo1->textCursor();
    cursor.setPosition(std::min<int>(position, int(fixed.size())));
    cxDBMemo1->setTextCursor(cursor);
}
