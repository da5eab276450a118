#pragma once

#include <array>
#include <cstddef>
#include <lua.hpp>
#include <span>
#include <string_view>
#include <vector>

namespace tve {

/// A run of a library's entries, without a closing null slot.
using Entries = std::span<const luaL_Reg>;

/// Does nothing. As the entry "_stop_dump_" it ends the listed part of a library; older names follow it.
int _stop_dump_(lua_State*);

/// A script library: its name without the prefix, and its entries in the order in which they are listed. Several
/// names may share a function, and of two entries with one name the later holds.
class ScriptLibrary {
 public:
  /// A large library, whose entries lie in several files, is given one run for each.
  template <typename... Runs>
  constexpr ScriptLibrary(const char* name, const Runs&... runs) : name_(name), runs_{Entries(runs)...} {}

  const char* name() const { return name_; }

  /// Puts the entries into the global table called `prefix` ("tve_" for null) followed by the name, which
  /// `require` also finds. A table that is there already is kept; any other value raises a Lua error.
  void register_in(lua_State* L, const char* prefix) const;

  /// Logs a line for each entry before the marker: 0 its name, 1 as a call, 2 as an HTML item, 3 as a link.
  /// Returns 0 when it met the marker, else the number of entries plus one.
  std::size_t dump_functions(const char* prefix, int kind) const;

  /// The names of every entry in order, the marker and the names after it included.
  std::vector<std::string_view> names() const;

 private:
  const char* name_;
  std::array<Entries, 16> runs_;
};

}  // namespace tve
