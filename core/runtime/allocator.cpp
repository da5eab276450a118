// glibc's allocator gives each thread that allocates an arena of its own, up to eight for each core, and reserves 64 MB
// of address space for each. The driver's threads allocate too (llvmpipe starts one for each core and each context),
// so that a program of one small window reserved 2.4 GB of arenas that it never used, and one of six windows 7.6 GB:
// under an address-space limit, nothing was left for its pictures, and the driver failed inside its own work. A few
// arenas serve these threads as well, since each thread keeps a cache of its own small blocks. A MALLOC_ARENA_MAX
// given in the environment still holds.

#include <malloc.h>

#include <cstdlib>

namespace tvc {
namespace {

constexpr int kArenas = 4;

/// Runs as the library loads, before any thread of the program is started.
[[gnu::constructor]] void limit_allocator_arenas() {
  if (!std::getenv("MALLOC_ARENA_MAX")) mallopt(M_ARENA_MAX, kArenas);
}

}  // namespace
}  // namespace tvc
