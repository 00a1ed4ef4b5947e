#include "IcdListPanel.h"

#include "DatasetGrid.h"
#include "DatasetTableModel.h"
#include "DialogRunner.h"
#include "Guard.h"
#include "Icons.h"
#include "Session.h"
#include "Tdm_1.h"
#include "Tf_brwICD.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

IcdListPanel::IcdListPanel(Tdm_1 &dm, const Session &session, Tf_brwICD &selection, QWidget *parent)
    : QGroupBox(QStringLiteral("Diagnosis / ICD 10 Code"), parent), m_dm(dm), m_session(session), m_selection(selection)
{
    setObjectName(QStringLiteral("IcdListPanel"));
    const auto imageButton = [this](const char *name, const QIcon &icon, const QString &tip) {
        auto *button = new QToolButton(this);
        button->setObjectName(QString::fromLatin1(name));
        button->setIcon(icon);
        button->setToolTip(tip);
        button->setAutoRaise(true);
        return button;
    };
    btnAdd = imageButton("btnAdd", Icons::add(), QStringLiteral("Add a diagnosis"));
    btnDelete = imageButton("btnDelete", Icons::answer(false), QStringLiteral("Delete the diagnosis"));

    grid = new DatasetGrid(new DatasetTableModel(dm.qry_icdrecord, {{"CODE", "CODE"}, {"DESCRIPTION", "DESCRIPTION"}}),
                           QStringLiteral("cxGrid2DBTableView1"), this);
    grid->fitRowsToText();
    cxGrid2DBTableView1 = grid->view();
    // The code column keeps its width; the description takes the rest.
    cxGrid2DBTableView1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    cxGrid2DBTableView1->setColumnWidth(0, 89);
    cxGrid2DBTableView1->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    cxGrid2DBTableView1->horizontalHeader()->setStretchLastSection(true);
    cxGrid2DBTableView1->setWordWrap(true);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnAdd);
    buttons->addWidget(btnDelete);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(grid, 1);

    connect(btnAdd, &QToolButton::clicked, this, guard([this] { btnAddClick(); }));
    connect(btnDelete, &QToolButton::clicked, this, guard([this] { btnDeleteClick(); }));
}

void IcdListPanel::GETICDRECORD()
{
    m_dm.getIcdRecord(m_refid);
}

void IcdListPanel::reloadAfter(const std::function<void()> &change)
{
    // Whatever became of the change (Cancel, a duplicate, a refused write), the list shows the
    // admission's diagnoses as stored; a refused row is not kept to be written twice.
    try {
        change();
    } catch (...) {
        GETICDRECORD();
        throw;
    }
    GETICDRECORD();
}

void IcdListPanel::btnAddClick()
{
    reloadAfter([this] {
        m_dm.startDiagnosis();
        m_selection.setWindowTitle(QStringLiteral("Select ICD"));
        m_selection.FormShow();
        if (execDialog(m_selection) != QDialog::Accepted || m_dm.brw_icdcode.isEmpty())
            return;
        if (!m_dm.saveDiagnosis(m_refid, m_session.userid))
            Messages::information(QStringLiteral("Diagnosis already exist"));
    });
}

void IcdListPanel::btnDeleteClick()
{
    const Tdm_1 &dm = m_dm;
    if (!dm.qry_icdrecord.isActive() || dm.qry_icdrecord.currentRow() < 0)
        return;
    const qint64 id = dm.qry_icdrecord[u"ID"].asLargeInt();
    reloadAfter([this, id] {
        if (Messages::confirm(QStringLiteral("Continue to delete this record?")))
            m_dm.cancelDiagnosis(id, m_session.userid);
    });
}
