#pragma once

class QLineEdit;
class QPlainTextEdit;

// Letters typed or pasted into `edit` become capitals.
void makeUpperCase(QLineEdit *edit);
void makeUpperCase(QPlainTextEdit *memo);
