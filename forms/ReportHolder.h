#pragma once

#include "Connection.h"
#include "Dataset.h"
#include "MemTable.h"
#include "PagePlan.h"
#include "ReportData.h"

#include <QWidget>

class Tdm_1;
class ReportPreview;

// The report holder: never shown itself. It keeps the report templates, the report datasets
// through which they read the data module's datasets and its own, and a connection of its own.
class ReportHolder : public QWidget {
    Q_OBJECT
public:
    explicit ReportHolder(Tdm_1 &dm, QWidget *parent = nullptr);
    ~ReportHolder() override;

    Connection db_1{QStringLiteral("reportHolder")};
    // The referral form as printed, the notice of the CF4's drugs section, and the referral letter
    // as stored (read on this connection).
    MemTable tb_refForm{this};
    MemTable tb_medicine{this};
    Dataset brw_refLetter{db_1, this};

    ReportTemplate frp_CF4;
    ReportTemplate frp_MedAbs;
    ReportTemplate frp_DS;
    ReportTemplate frp_OB;
    ReportTemplate frp_CF3;
    ReportTemplate frp_PCR;
    ReportTemplate frp_RefForm;
    ReportTemplate frp_RefLetter;

    // The clinical summary window's show step: an empty notice row, being edited.
    void startNotice();
    // Sets the notice of the CF4's drugs section (starting its row when there is none).
    void setNotice(const QString &text);

    // A template laid out afresh with the present data.
    PagePlan prepare(const ReportTemplate &report) const;
    // The Print button: the chosen form's preparation, then its preview. Forms whose printout is
    // still to come print nothing.
    void printForm(int form, qint64 refid);
    // Lays out a prepared form: the form's preparation and its plan, without a window (for the
    // command-line export). False for a form that has no printout.
    bool prepareForm(int form, qint64 refid, PagePlan &plan);

    const ReportData &reportData() const { return m_data; }
    ReportPreview &preview() { return *m_preview; }

private:
    Tdm_1 &m_dm;
    ReportData m_data;
    std::unique_ptr<ReportPreview> m_preview;
};
