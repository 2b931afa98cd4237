#pragma once
// "Omzetstatistiek" > "Opschonen" of the main window: asks a year and, after
// a question, removes every turnover statistics row of that year and before.

namespace statistieken {

void OpschonenOmzetClick();

} // namespace statistieken
