#pragma once

#include <span>
#include <string>

struct lua_State;

namespace tve {

/// Opens what every state has besides the engine's libraries: Lua's own, LuaFileSystem (the global `lfs`), the cores
/// of LuaSocket and MIME ("socket.core", "mime.core"), LuaSQL's SQLite driver ("luasql", opened when required), and
/// `print`, `wprint` and `print2`, which write to the log. `os.execute` leaves the program's signals alone while its
/// command runs; it, `io.popen` and LuaSocket's waits end when a window's script is interrupted (interrupted_waits.h).
/// A third-party library that cannot be loaded is left out. May raise a Lua error.
void open_base_libraries(lua_State* L);

/// One of the third-party libraries among them.
struct BaseLibrary {
  const char* title;  ///< as the log names it
  std::string error;  ///< why it could not be loaded; empty when it was
};

/// Loads the third-party libraries on the first call, from any thread (LuaSQL only when first required); they stay
/// loaded until the process ends.
std::span<const BaseLibrary> base_libraries();

}  // namespace tve
