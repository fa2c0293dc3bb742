// The tables of text/CharsetTables.inc, declared in text/Japanese.h.
#include "text/Japanese.h"

namespace mailtext {
#include "text/CharsetTables.inc"
}  // namespace mailtext
