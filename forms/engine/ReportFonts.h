#pragma once

#include <QString>

// The faces the templates name. Tahoma comes from Wine's fonts where they are installed (Debian's
// fonts-wine carries a Tahoma-compatible face); without it the closest face installed prints
// instead, and a warning says so once. Arial falls back to its metric twin Liberation Sans.
namespace ReportFonts {

// Registers the faces; the program calls it at start-up, and every other use makes sure of it.
void registerFonts();
// The installed family that prints a template's face.
QString family(const QString &face);

} // namespace ReportFonts
