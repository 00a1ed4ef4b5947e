/*
 * Builds Cf4Problem values that carry only a place: a summary tab's caption with an optional box
 * after it, the admission record, or some other place named as it is. The text is left empty for
 * the caller to fill.
 */
#include "Cf4Problem.h"

#include <iterator>

namespace Cf4Place {

QString tabCaption(int tab)
{
    static const char *const captions[] = {"Reason for Admission", "Pertinent Signs and Symptoms / ROS", "Physical Examination A",
                                           "Physical Examination B", "Doctors Order", "Drugs and Medicine"};
    // An index outside the six tabs gives an empty caption.
    return tab >= 0 && tab < int(std::size(captions)) ? QString::fromLatin1(captions[tab]) : QString();
}

Cf4Problem inTab(int tab, const QString &box)
{
    return {tab, box.isEmpty() ? tabCaption(tab) : tabCaption(tab) + QStringLiteral(" › ") + box, {}};
}

Cf4Problem admission(const QString &item)
{
    return {-1, QStringLiteral("Admission record › ") + item, {}};
}

Cf4Problem elsewhere(const QString &where)
{
    return {-1, where, {}};
}

} // namespace Cf4Place
