#pragma once

class QWidget;

// The red border of a required box that is still empty. The mark is the widget's "marked"
// property (what tests and style look at); the border follows it.
void setMarked(QWidget *box, bool marked);
bool isMarked(const QWidget *box);
