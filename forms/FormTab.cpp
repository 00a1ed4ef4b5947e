/*
 * Helpers for form tabs that create a control parented to the tab, name it after its column, and
 * bind it to that column of a dataset. Most helpers also record the control's caption, so
 * captionOf can name a column in messages. copyButton saves through RecordConflict::write for the
 * admission given by setAdmission. It then lists, by caption, the columns the save callback
 * reports as cut. addTitled stacks a caption label over a control in one grid cell.
 */
#include "FormTab.h"

#include "Bindings.h"
#include "DateBox.h"
#include "Guard.h"
#include "MessageService.h"
#include "RecordConflict.h"
#include "UpperCase.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

FormTab::FormTab(Tdm_1 &dm, Session &session, QWidget *parent) : QWidget(parent), m_dm(dm), m_session(session) {}

QString FormTab::captionOf(const QString &column) const
{
    // A column with no recorded caption falls back to its own name.
    return m_captions.value(column, column);
}

QPlainTextEdit *FormTab::memo(AbstractDataset &record, const char *column, const QString &caption, bool capitals)
{
    auto *box = new QPlainTextEdit(this);
    // The object name is set before bind because bind receives it as the column name.
    box->setObjectName(QString::fromLatin1(column));
    // Tab moves focus to the next control instead of typing a tab character.
    box->setTabChangesFocus(true);
    if (capitals)
        makeUpperCase(box);
    bind(box, record, box->objectName());
    m_captions.insert(box->objectName(), caption);
    return box;
}

QLineEdit *FormTab::textBox(AbstractDataset &record, const char *column, const QString &caption, bool capitals)
{
    auto *box = new QLineEdit(this);
    box->setObjectName(QString::fromLatin1(column));
    if (capitals)
        makeUpperCase(box);
    bind(box, record, box->objectName());
    m_captions.insert(box->objectName(), caption);
    return box;
}

QCheckBox *FormTab::checkBox(AbstractDataset &record, const char *column, const QString &caption)
{
    // The check box shows its caption as its own text and is not entered in m_captions, so
    // captionOf returns the bare column name for it.
    auto *box = new QCheckBox(caption, this);
    box->setObjectName(QString::fromLatin1(column));
    bind(box, record, box->objectName());
    return box;
}

DateBox *FormTab::dateBox(AbstractDataset &record, const char *column, const QString &caption)
{
    auto *box = new DateBox(this);
    box->setObjectName(QString::fromLatin1(column));
    bind(box, record, box->objectName());
    m_captions.insert(box->objectName(), caption);
    return box;
}

QPushButton *FormTab::copyButton(const char *name, const QString &question, Dataset &record, const QString &what,
                                 std::function<QStringList(bool)> save)
{
    auto *button = new QPushButton(QStringLiteral("Copy Info from CF4"), this);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    // record is captured by reference, so that dataset must outlive the button's handler.
    connect(button, &QPushButton::clicked, this, guard([this, question, &record, what, save = std::move(save)] {
        // The answer is asked before the write and passed to save as `copy`: true copies and
        // saves, false saves only.
        const bool copy = Messages::confirm(question);
        QStringList cut;
        // cut is filled only if RecordConflict::write runs the callback; a failed write or an
        // empty cut list ends without a warning.
        if (!RecordConflict::write(m_dm, record, m_refid, what, [&] { cut = save(copy); }) || cut.isEmpty())
            return;
        QStringList captions;
        for (const QString &column : cut)
            captions << captionOf(column);
        // The cut columns' captions are listed one per line, separated by CR LF.
        Messages::warning(QStringLiteral("The copied text is longer than the form keeps and was cut in:\r\n%1").arg(captions.join(QStringLiteral("\r\n"))));
    }));
    return button;
}

void FormTab::addTitled(QGridLayout *grid, int row, int column, const QString &caption, QWidget *control, int rowSpan, int columnSpan)
{
    // The cell has no parent until grid->addWidget places it in the grid's widget.
    auto *cell = new QWidget;
    auto *layout = new QVBoxLayout(cell);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto *label = new QLabel(caption, cell);
    // The label's mnemonic moves focus to the control.
    label->setBuddy(control);
    layout->addWidget(label);
    layout->addWidget(control, 1);
    grid->addWidget(cell, row, column, rowSpan, columnSpan);
}
