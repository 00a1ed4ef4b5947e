#pragma once

#include <QMarginsF>
#include <QSizeF>

// The units of the report engine: paper in millimetres, everything printed on it in units of
// 1/96 inch (the template's units), converted once here.
namespace Units {

constexpr double perInch = 96.0;
constexpr double perMm = perInch / 25.4;

constexpr double fromMm(double mm) { return mm * perMm; }
constexpr double toMm(double units) { return units / perMm; }
inline QSizeF fromMm(const QSizeF &mm) { return mm * perMm; }
inline QMarginsF fromMm(const QMarginsF &mm) { return mm * perMm; }

} // namespace Units
