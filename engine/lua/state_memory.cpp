#include "engine/lua/state_memory.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <lua.hpp>
#include <new>

namespace tve {
namespace {

// A state's libraries take about a quarter of a megabyte, most of it in pieces of a few dozen bytes.
constexpr std::size_t kBlockSize = std::size_t{64} << 10;
constexpr std::size_t kLargestPiece = kBlockSize / 8;
constexpr std::size_t kAlignment = alignof(std::max_align_t);

}  // namespace

lua_State* StateMemory::new_state() {
  lua_State* L = luaL_newstate();
  if (!L) return nullptr;
  // Without room for its own memory the state keeps the C library's.
  if (auto* memory = new (std::nothrow) StateMemory) lua_setallocf(L, allocate, memory);
  return L;
}

void StateMemory::close(lua_State* L) {
  StateMemory* memory = of(L);
  lua_close(L);
  delete memory;
}

StateMemory* StateMemory::of(lua_State* L) {
  void* memory = nullptr;
  return lua_getallocf(L, &memory) == allocate ? static_cast<StateMemory*>(memory) : nullptr;
}

StateMemory::Bulk::Bulk(lua_State* L) : memory_(of(L)) {
  if (memory_) memory_->bulk_ = true;
}

StateMemory::Bulk::~Bulk() {
  if (memory_) memory_->bulk_ = false;
}

void* StateMemory::allocate(void* memory, void* piece, std::size_t old_size, std::size_t new_size) noexcept {
  auto& self = *static_cast<StateMemory*>(memory);
  // Lua passes a type tag as the old size of a new piece.
  if (!piece) {
    if (new_size == 0) return nullptr;
    void* taken = self.take(new_size);
    return taken ? taken : std::malloc(new_size);
  }
  if (!self.owns(piece)) {
    if (new_size > 0) return std::realloc(piece, new_size);
    std::free(piece);
    return nullptr;
  }
  // A piece of a block stays where it is until the block goes.
  if (new_size == 0) return nullptr;
  if (new_size <= old_size) return piece;
  void* moved = self.take(new_size);
  if (!moved) moved = std::malloc(new_size);
  if (moved) std::memcpy(moved, piece, old_size);
  return moved;  // on failure Lua keeps the old piece
}

void* StateMemory::take(std::size_t size) noexcept {
  if (!bulk_ || size > kLargestPiece) return nullptr;
  size = (size + kAlignment - 1) / kAlignment * kAlignment;
  if (blocks_.empty() || blocks_.back().size - used_ < size) {
    auto bytes = std::unique_ptr<std::byte[]>(new (std::nothrow) std::byte[kBlockSize]);
    if (!bytes) return nullptr;
    try {
      blocks_.push_back({std::move(bytes), kBlockSize});
    } catch (const std::bad_alloc&) {
      return nullptr;
    }
    used_ = 0;
  }
  std::byte* piece = blocks_.back().bytes.get() + used_;
  used_ += size;
  return piece;
}

bool StateMemory::owns(const void* piece) const {
  // Compared as integers, since the blocks are separate arrays.
  const auto at = reinterpret_cast<std::uintptr_t>(piece);
  return std::ranges::any_of(blocks_, [at](const Block& block) {
    const auto begin = reinterpret_cast<std::uintptr_t>(block.bytes.get());
    return at >= begin && at < begin + block.size;
  });
}

}  // namespace tve
