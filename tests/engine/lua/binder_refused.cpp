// Entries that the binder must refuse to build. The file is compiled once for each case, with REFUSED set to the
// case's number, and each build must fail with the message that refused.cmake expects of it.

#include "engine/lua/binder.h"

namespace {

using namespace tve::lua;

void name_of(char* text, size_t vendor);
void sized_first(size_t size, char* text);

using SizeFirst = param<1, Limit>;

}  // namespace

lua_CFunction refused_entry() {
#if REFUSED == 1
  // The number after the text may be its size or an argument; the entry does not say which.
  return entry<name_of>;
#elif REFUSED == 2
  // A size stated for a parameter that no out-text precedes.
  return entry<sized_first, SizeFirst>;
#endif
}
