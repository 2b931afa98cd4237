#pragma once
// An operator of Dialect::compare beyond the SQL ones: "IS" (equal, blank
// equal to blank) where a null result counts as false, as in a term of the
// AND of a WHERE that is never under NOT (seeks, ranges, master links), so
// that a backend may spell it as an index serves it.

namespace db::backend {

inline constexpr const char *kEqualTerm = "IS=";

} // namespace db::backend
