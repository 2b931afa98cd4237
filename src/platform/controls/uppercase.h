#pragma once
// Edits whose text is kept in capitals (codes typed in upper case): every
// typed or pasted letter becomes a capital where it is typed, the caret
// stays. Text the program puts in shows in capitals as well, so what the
// edit shows is what it gives.

class QLineEdit;

namespace controls {

void setUpperCase(QLineEdit *edit);

} // namespace controls
