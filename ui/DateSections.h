#pragma once

class QDateTimeEdit;

// A click into a date box selects the part (month, day or year) under the pointer, so that the
// digits typed next replace it: Qt would insert them beside that part's digits and refuse the
// result, and the box would seem to ignore the keyboard.
void typeOverDateSections(QDateTimeEdit *box);
