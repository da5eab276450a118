#pragma once

#include <span>
#include <string>

struct lua_State;

namespace tvc {
class Plugin;
}

namespace tve {

/// Opens what every state has besides the engine's libraries: Lua's own, LuaFileSystem (the global `lfs`), the cores
/// of LuaSocket and MIME ("socket.core", "mime.core"), LuaSQL's SQLite driver ("luasql", loaded when first required,
/// which `module`'s trace then reports as `report_loading` does), and `print`, `wprint` and `print2`, which write to
/// the log. A third-party library that cannot be loaded is left out. `module` must outlive the state. May raise a Lua
/// error.
void open_base_libraries(lua_State* L, const tvc::Plugin& module);

/// One of the third-party libraries among them.
struct BaseLibrary {
  const char* title;  ///< as the log names it
  std::string error;  ///< why it could not be loaded; empty when it was
};

/// The line through `module`'s trace that says whether `library` was loaded.
void report_loading(const tvc::Plugin& module, const BaseLibrary& library);

/// Those that every state opens: loaded on the first call, from any thread, and kept until the process ends.
std::span<const BaseLibrary> base_libraries();

}  // namespace tve
