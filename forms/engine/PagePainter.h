#pragma once

struct PlannedSheet;
class QPainter;

// Paints one planned sheet: its background picture at the sheet's full size, then its items, in
// black on white. The painter's coordinates must be the template's units (the caller scales it
// to its device). Painting changes nothing, so a preview may repaint at will.
void paintPage(const PlannedSheet &sheet, QPainter &painter);
