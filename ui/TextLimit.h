#pragma once

class QPlainTextEdit;

// A memo holds at most `length` characters, typed or pasted: what goes beyond is dropped where it
// came in (before the cursor), and the cursor stays where the user was writing.
void limitLength(QPlainTextEdit *memo, int length);
