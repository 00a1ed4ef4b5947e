#pragma once

#include <QByteArray>
#include <QString>

// Our drawing of the first page of claim form 4 (forms/pictures/cf4_page1.svg), drawn in units of
// 1/96 inch from the printable origin of a page with 10 mm margins, the same units and origin as
// the template's items. Its long-diagnosis twin is derived from it: the diagnosis boxes grown, the
// part under them moved down by as much, the HEENT others line left out (page 4 prints it).
namespace Cf4Picture {

// Where the parts of the drawing lie, as the template needs them.
constexpr double diagnosisHeight = 45;
constexpr double longDiagnosisShift = 46; // the long-diagnosis boxes are 91 tall
constexpr double lowerPartTop = 386;      // the date rows and everything under them
constexpr double signTop = 747;           // the first row of the signs and symptoms
constexpr double signRowStep = 21;
constexpr double signColumns[4] = {19, 178, 329, 483};

// Adds the drawing and its twin to the pictures under these names (once).
void registerPictures(const QString &name, const QString &longName);
// The twin of a drawing.
QByteArray longDiagnosisVariant(const QByteArray &svg);

} // namespace Cf4Picture
