#pragma once

#include <cstddef>
#include <memory>
#include <vector>

struct lua_State;

namespace tve {

/// The memory of one Lua state. While a `Bulk` lasts, the state's small pieces are laid out one after the other in
/// blocks of its own: a state's libraries make thousands of names and tables at once, which mostly live as long as
/// the state, and this spares each its own trip through the C library's allocator on the way in and on the way out.
/// Such a piece is never given back alone; its block goes with the state. Everything else is the C library's.
///
/// What a script can see does not change: Lua counts the sizes that it asked for, whichever memory served them.
class StateMemory {
 public:
  /// A state as `luaL_newstate` makes it, with a memory of its own; null when there is no room.
  static lua_State* new_state();
  /// Closes a state made by `new_state`, and then frees its memory.
  static void close(lua_State* L);

  /// While it lives, the small pieces that `L` asks for come from its blocks. Does nothing for a state that
  /// `new_state` did not make.
  class Bulk {
   public:
    explicit Bulk(lua_State* L);
    ~Bulk();
    Bulk(const Bulk&) = delete;
    Bulk& operator=(const Bulk&) = delete;

   private:
    StateMemory* memory_;
  };

 private:
  struct Block {
    std::unique_ptr<std::byte[]> bytes;
    std::size_t size = 0;
  };

  static StateMemory* of(lua_State* L);
  /// The `lua_Alloc` of the state.
  static void* allocate(void* memory, void* piece, std::size_t old_size, std::size_t new_size) noexcept;

  /// Null when the piece is not for the blocks, or there is no room for another.
  void* take(std::size_t size) noexcept;
  bool owns(const void* piece) const;

  std::vector<Block> blocks_;
  std::size_t used_ = 0;  // of the last block
  bool bulk_ = false;
};

}  // namespace tve
