#pragma once

class QLineEdit;

// Letters typed or pasted into `edit` become capitals.
void makeUpperCase(QLineEdit *edit);
