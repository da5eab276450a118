#pragma once

struct lua_State;

namespace tve {

/// Opens what every state has besides the engine's libraries: Lua's own, LuaFileSystem (the global `lfs`), the cores
/// of LuaSocket and MIME ("socket.core", "mime.core"), LuaSQL's SQLite driver ("luasql", opened when required), and
/// `print`, `wprint` and `print2`, which write to the log. May raise a Lua error.
void open_base_libraries(lua_State* L);

/// The third-party libraries among them, as the log names them.
inline constexpr const char* kBaseLibraryTitles[] = {"LuaFileSystem", "LuaSocket core", "Mime core",
                                                     "LuaSQL SQLite3 driver"};

}  // namespace tve
