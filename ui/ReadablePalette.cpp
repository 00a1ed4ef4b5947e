/*
 * Takes the style's palette by value and overrides only some roles. In all three colour groups it
 * sets the placeholder, the selection and the selected text. In the Disabled group it also sets
 * the greyed text roles. Every other role stays as the style set it.
 */
#include "ReadablePalette.h"

QPalette readablePalette(QPalette palette)
{
    const QColor selection(42, 106, 168);     // white text on it: 5.6:1
    const QColor greyedText(94, 94, 94);      // on the window's grey: 5.6:1
    const QColor greyedSelection(109, 109, 109);
    const QColor placeholder(107, 107, 107);  // on white: 5.3:1
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::PlaceholderText, placeholder);
        palette.setColor(group, QPalette::HighlightedText, Qt::white);
        // The Disabled group gets a grey selection of its own; Active and Inactive share the blue
        // one.
        palette.setColor(group, QPalette::Highlight, group == QPalette::Disabled ? greyedSelection : selection);
    }
    for (const QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, greyedText);
    return palette;
}
