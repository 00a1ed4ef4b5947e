#pragma once

#include <QList>
#include <QString>
#include <functional>

// The clinical summary's physical examination findings as the hospital forms copy them: eight
// groups of summary columns, each column with its caption (some have none), in the order the
// forms list them.
namespace PhysicalFindings {

struct Finding {
    const char *column;
    const char *caption; // empty for a column the forms name without a caption
};

struct Group {
    const char *label;  // the medical abstract's heading of the group
    const char *target; // the OB history's column that collects the group
    QList<Finding> findings;
};

const QList<Group> &groups();

// Whether the summary's column is ticked ("Y").
using IsFound = std::function<bool(const char *column)>;

// A group's found captions, each followed by ";", as the OB history collects them.
QString obFindings(const Group &group, const IsFound &found);
// The medical abstract's physical assessment: per group with a finding, its label, its found
// captions each followed by ";", and a line break.
QString assessment(const IsFound &found);

} // namespace PhysicalFindings
