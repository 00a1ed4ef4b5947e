/*
 * A modal dialog for the current row of dm.qry_DocOrder: a top panel with type, requester, dates
 * and the validate box, split from the order memo, over Save and Cancel buttons that accept or
 * reject. Each editor is bound to a column of the order; markMissingOrder and updateSaveButton run
 * on the row's changes, on a move to another row and when an editor loses focus, so the memo's red
 * border and the Save button follow the row. prepareShowing must run before each showing to
 * refresh order types and lock editing once the summary is posted. The memo's text is upper-cased
 * and held to orderTextLength on every change.
 */
#include "DoctorOrderDialog.h"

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

DoctorOrderDialog::DoctorOrderDialog(Tdm_1 &dm, const Session &session, QWidget *parent)
    : QDialog(parent), m_dm(dm), m_session(session)
{
    setObjectName(QStringLiteral("doctorOrderDialog"));
    setModal(true);

    auto *orderPanel = new QWidget(this);
    auto *orderLayout = new QVBoxLayout(orderPanel);
    orderLayout->setContentsMargins(0, 0, 0, 0);
    orderLayout->addWidget(new QLabel(QStringLiteral("DOCTORS ORDER :"), orderPanel));
    orderMemo = new QPlainTextEdit(orderPanel);
    orderMemo->setObjectName(QStringLiteral("orderMemo"));
    orderMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    orderLayout->addWidget(orderMemo);

    splitter = new QSplitter(Qt::Vertical, this);
    // buildTopPanel must run before the bindings below, since it creates the combo boxes, date
    // edits and check box they use.
    splitter->addWidget(buildTopPanel());
    splitter->addWidget(orderPanel);
    // Index 1 is the memo panel, so extra height goes to the order text rather than the fields.
    splitter->setStretchFactor(1, 1);

    saveButton = new QPushButton(QStringLiteral("&Save"), this);
    saveButton->setObjectName(QStringLiteral("saveButton"));
    cancelButton = new QPushButton(QStringLiteral("&Cancel"), this);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    for (QPushButton *button : {saveButton, cancelButton})
        button->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(saveButton);
    buttons->addWidget(cancelButton);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(splitter, 1);
    layout->addLayout(buttons);
    resize(640, 480);

    // Capitals and the length limit come first, so that the row receives the finished text.
    connect(orderMemo, &QPlainTextEdit::textChanged, this, &DoctorOrderDialog::normalizeOrderText);
    InputFilter::install(orderMemo);
    Dataset &order = dm.qry_DocOrder;
    // The order type box is disabled when built and left out of prepareShowing's list, so it only
    // ever shows the type.
    bindLookup(orderTypeBox, dm.tb_OrderType, QStringLiteral("TYPE"), QStringLiteral("ORDER"), order, QStringLiteral("ORDERTYPE"));
    bindLookup(requestedByBox, dm.brw_PFList, QStringLiteral("PHYSICIANSLISTID"), QStringLiteral("DRNAME"), order,
               QStringLiteral("ORDERREQUESTEDBY"));
    bind(orderedDateEdit, order, QStringLiteral("DATEORDERED"));
    bind(validateBox, order, QStringLiteral("VALIDATE"));
    bind(validatedTimeEdit, order, QStringLiteral("ORDERVALIDATEDDATETIME"));
    bind(orderMemo, order, QStringLiteral("DOCTORSORDER"));

    // Leaving an editor runs the save rule; so does every change of the order, so that "&Save" and
    // the memo's look never lag behind what the dialog shows.
    for (QWidget *editor : {static_cast<QWidget *>(orderMemo), static_cast<QWidget *>(orderedDateEdit),
                            static_cast<QWidget *>(validatedTimeEdit), static_cast<QWidget *>(requestedByBox)})
        editor->installEventFilter(this);
    // Both signals end in updateSaveButton through markMissingOrder, so Save follows edits of the
    // row and moves to another one.
    connect(&order, &AbstractDataset::rowChanged, this, &DoctorOrderDialog::markMissingOrder);
    connect(&order, &AbstractDataset::currentChanged, this, &DoctorOrderDialog::markMissingOrder);
    // clicked comes only from the user, not from setChecked, so putting VALIDATE back to N does
    // not run the rule again.
    connect(validateBox, &QCheckBox::clicked, this, guard([this] { validateOrder(); }));
    // Save only accepts the dialog; writing the row is left to whoever runs it.
    connect(saveButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

QWidget *DoctorOrderDialog::buildTopPanel()
{
    auto *panel = new QWidget(this);
    auto *grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);

    orderTypeBox = new QComboBox(panel);
    orderTypeBox->setObjectName(QStringLiteral("ORDERTYPE"));
    orderTypeBox->setEnabled(false);
    requestedByBox = new QComboBox(panel);
    requestedByBox->setObjectName(QStringLiteral("ORDERREQUESTEDBY"));
    orderedDateEdit = new QDateEdit(panel);
    orderedDateEdit->setObjectName(QStringLiteral("DATEORDERED"));
    validateBox = new QCheckBox(QStringLiteral("VALIDATE"), panel);
    validateBox->setObjectName(QStringLiteral("validateBox"));
    validatedTimeEdit = new QDateEdit(panel);
    validatedTimeEdit->setObjectName(QStringLiteral("ORDERVALIDATEDDATETIME"));
    // The validated field also uses a date edit, so only the date part of ORDERVALIDATEDDATETIME
    // is shown.
    for (QDateEdit *date : {orderedDateEdit, validatedTimeEdit}) {
        date->setCalendarPopup(true);
        date->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
    }

    grid->addWidget(new QLabel(QStringLiteral("ORDER TYPE"), panel), 0, 0);
    grid->addWidget(orderTypeBox, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("REQUESTED BY"), panel), 1, 0);
    grid->addWidget(requestedByBox, 1, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("DATE ORDERED"), panel), 2, 0);
    grid->addWidget(orderedDateEdit, 2, 1);
    grid->addWidget(validateBox, 3, 0);
    grid->addWidget(validatedTimeEdit, 3, 1);
    // Only column 2 stretches, so the requester box, spanning columns 1 and 2, takes the extra
    // width while the other editors keep theirs.
    grid->setColumnStretch(2, 1);
    return panel;
}

void DoctorOrderDialog::prepareShowing()
{
    m_dm.fillOrderTypes();
    // Once the summary is posted the fields are disabled, while the memo is only read-only so its
    // text can still be scrolled and selected.
    const bool editable = !m_dm.summaryPosted();
    for (QWidget *editor : {static_cast<QWidget *>(requestedByBox), static_cast<QWidget *>(validateBox),
                            static_cast<QWidget *>(orderedDateEdit), static_cast<QWidget *>(validatedTimeEdit)})
        editor->setEnabled(editable);
    orderMemo->setReadOnly(!editable);
    // Runs for whichever row is current now, since the row may have changed while the dialog was
    // hidden.
    markMissingOrder();
    orderMemo->setFocus();
}

void DoctorOrderDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Brings the dialog to the front and gives it focus each time it is shown.
    raise();
    activateWindow();
}

bool DoctorOrderDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Leaving the memo also refreshes its border, and markMissingOrder updates Save as well; the
    // other editors only need Save updated.
    if (event->type() == QEvent::FocusOut) {
        if (watched == orderMemo)
            markMissingOrder();
        else
            updateSaveButton();
    }
    return QDialog::eventFilter(watched, event);
}

void DoctorOrderDialog::updateSaveButton()
{
    const Dataset &order = m_dm.qry_DocOrder;
    // Complete means an open row with non-blank text, a requester id above 0 and both dates set;
    // for example, a row whose ORDERREQUESTEDBY is 0 keeps Save off.
    const bool complete = order.isActive() && !order[u"DOCTORSORDER"].isBlank() && order[u"ORDERREQUESTEDBY"].asInteger() > 0 &&
                          !order[u"DATEORDERED"].isNull() && !order[u"ORDERVALIDATEDDATETIME"].isNull();
    // A posted summary keeps Save off even for a complete order.
    saveButton->setEnabled(complete && !m_dm.summaryPosted());
}

void DoctorOrderDialog::markMissingOrder()
{
    const bool blank = !m_dm.qry_DocOrder.isActive() || m_dm.qry_DocOrder[u"DOCTORSORDER"].isBlank();
    // The empty style sheet takes the red border away again.
    const QString look = blank ? QStringLiteral("QPlainTextEdit { border: 1px solid red; }") : QString();
    // Compared first so that a matching look does not trigger a new setStyleSheet call.
    if (orderMemo->styleSheet() != look)
        orderMemo->setStyleSheet(look);
    updateSaveButton();
}

void DoctorOrderDialog::validateOrder()
{
    Dataset &order = m_dm.qry_DocOrder;
    // Only a box just set to Y acts here; clearing it leaves the validated time as it was.
    if (order[u"VALIDATE"].isY()) {
        // A user without a physician id (none or 0) is no physician.
        if (m_session.pfid <= 0) {
            Messages::information(QStringLiteral("Your account is not allowed to validate doctors order."));
            // Unchecks the order again, so the refused user leaves it unvalidated.
            order[u"VALIDATE"] = QStringLiteral("N");
        } else {
            // The stamp comes from serverNow on brw_ST rather than from this machine's clock.
            order[u"ORDERVALIDATEDDATETIME"] = m_dm.serverNow(m_dm.brw_ST);
        }
    }
    updateSaveButton();
}

void DoctorOrderDialog::normalizeOrderText()
{
    const QString text = orderMemo->toPlainText();
    QTextCursor cursor = orderMemo->textCursor();
    int position = cursor.position();
    QString fixed = text;
    // Example with the limit of 2000: pasting makes 2005 characters with the cursor at 1010, so
    // excess is 5, from is 1005, the five characters before the cursor are removed, and the cursor
    // goes back to 1005.
    if (const qsizetype excess = fixed.size() - orderTextLength; excess > 0) {
        const qsizetype from = std::max<qsizetype>(0, position - excess);
        fixed.remove(from, position - from);
        fixed.truncate(orderTextLength); // the cursor stood too near the start to take it all back
        position = int(from);
    }
    // Upper-casing runs after the cut, on text already held to the limit.
    fixed = fixed.toUpper();
    // Needed to stop recursion: setPlainText below emits textChanged again, and that second call
    // finds nothing to change.
    if (fixed == text)
        return;
    orderMemo->setPlainText(fixed);
    cursor = orderMemo->textCursor();
    // setPlainText moves the cursor, so it is put back at the cut point, clamped to the new text's
    // length.
    cursor.setPosition(std::min<int>(position, int(fixed.size())));
    orderMemo->setTextCursor(cursor);
}
