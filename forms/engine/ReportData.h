#pragma once

#include <QDate>
#include <QHash>
#include <QString>

class AbstractDataset;
struct FieldDef;

// Where a band is printing: `master` at `row`; every other dataset reads its current row.
struct ReportPosition {
    QString master;
    int row = -1;
};

// The report datasets through which templates read the program's data: each name stands for a
// dataset. Reading never moves a dataset: a master band's rows are read by position.
class ReportData {
public:
    void bind(const QString &name, const AbstractDataset &source);
    // The same sources, limited to those a template lists.
    ReportData restrictedTo(const QStringList &names) const;

    // The dataset behind `name`, when it is bound (and listed) at all.
    const AbstractDataset *source(QStringView name) const;
    // The rows of `name` (0 for an unbound or closed dataset).
    int rowCount(QStringView name) const;

    using Position = ReportPosition;
    // `text` with its expressions replaced by their values. A dataset that is not listed, not
    // bound or not open, or a field it does not have, prints empty.
    QString expand(QStringView text, const Position &at = {}) const;

    // The day [DATE] prints; today unless set.
    QDate date = QDate::currentDate();

    // A field's value as a printout shows it: a whole number without decimals, a date as
    // mm/dd/yyyy (with its time when it has one).
    static QString printed(const FieldDef &field, const QVariant &value);

private:
    QString fieldText(QStringView dataset, QStringView field, const Position &at) const;

    QHash<QString, const AbstractDataset *> m_sources;
};
