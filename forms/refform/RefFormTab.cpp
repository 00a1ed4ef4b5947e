/*
 * Builds the referral tab: a column of fields bound to qry_refForm beside an IcdListPanel. Three
 * local helpers create each editor, name it from a prefix plus its field and bind it to the form.
 * The constructor stores the results in the tab's member pointers.
 */
#include "RefFormTab.h"

#include "Bindings.h"
#include "DateBox.h"
#include "IcdListPanel.h"
#include "Tdm_1.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimeEdit>
#include <QVBoxLayout>

RefFormTab::RefFormTab(Tdm_1 &dm, const Session &session, IcdSelectDialog &selection, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("RefFormTab"));
    Dataset &form = dm.qry_refForm;
    const auto named = [](QWidget *widget, const QString &name) {
        widget->setObjectName(name);
        return widget;
    };
    // Creates both editors into the caller's member pointers, passed by reference, and returns
    // them side by side with a stretch so they stay left. Their names follow the fields, e.g.
    // edtRFDATE and edtRFTIME.
    const auto dateTime = [&](DateBox *&date, QTimeEdit *&time, const QString &dateField, const QString &timeField) {
        date = new DateBox(this);
        date->setFixedWidth(110);
        time = new QTimeEdit(this);
        // Twelve-hour display with an AM/PM marker.
        time->setDisplayFormat(QStringLiteral("hh:mm AP"));
        named(date, QStringLiteral("edt") + dateField);
        named(time, QStringLiteral("edt") + timeField);
        bind(date, form, dateField);
        bind(time, form, timeField);
        auto *row = new QHBoxLayout;
        row->addWidget(date);
        row->addWidget(time);
        row->addStretch(1);
        return row;
    };
    // The helpers capture by reference, which holds because they run only inside this constructor.
    const auto line = [&](const QString &field) {
        auto *edit = new QLineEdit(this);
        named(edit, QStringLiteral("edt") + field);
        bind(edit, form, field);
        return edit;
    };
    const auto memo = [&](const QString &field) {
        auto *edit = new QPlainTextEdit(this);
        named(edit, QStringLiteral("mem") + field);
        // Tab moves focus to the next field instead of typing a tab character.
        edit->setTabChangesFocus(true);
        edit->setFixedHeight(56);
        bind(edit, form, field);
        return edit;
    };

    auto *heading = new QLabel(QStringLiteral("REFFERAL HEALTH CARE INSTITUTION"), this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("Date and Time of Reffered "),
                   dateTime(referredDateBox, referredTimeEdit, QStringLiteral("RFDATE"), QStringLiteral("RFTIME")));
    fields->addRow(QStringLiteral("Date and Time of Receipt"),
                   dateTime(receiptDateBox, receiptTimeEdit, QStringLiteral("RHCIRECEIPTDATE"), QStringLiteral("RHCIRECEIPTTIME")));
    fields->addRow(QStringLiteral("PhilHealth Accreditation No of HCI"), accreditationEdit = line(QStringLiteral("RHCIHCIPHICNO")));
    fields->addRow(QStringLiteral("Name of Health Care Institution"), institutionMemo = memo(QStringLiteral("RHCIHCI")));
    fields->addRow(QStringLiteral("Address of HCI"), institutionAddressMemo = memo(QStringLiteral("RHCCIADDRESS")));
    fields->addRow(QStringLiteral("Name of Receiving Physician"), receivingPhysicianEdit = line(QStringLiteral("RHCIRECIEVINGPHYSCIAN")));
    fields->addRow(QStringLiteral("Name of Nurse on Duty"), nurseEdit = line(QStringLiteral("RHCINURSE")));

    // The ICD list gets the data module, the session and the shared selection dialog, and takes
    // the right half.
    icdList = new IcdListPanel(dm, session, selection, this);
    auto *columns = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    left->addWidget(heading);
    left->addLayout(fields);
    left->addStretch(1);
    // Equal stretch factors split the width evenly between the form column and the ICD list.
    columns->addLayout(left, 1);
    columns->addWidget(icdList, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(columns, 1);
}
