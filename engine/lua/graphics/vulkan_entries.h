#pragma once

// The entries of Vulkan that both the renderer library and the Vulkan library have.

#include "engine/host_api/renderer_descriptors.h"
#include "engine/lua/stack.h"

namespace tve::lua {

/// (gpu, extension): true when the GPU has the extension, otherwise false.
template <auto IsSupported>
int is_extension_supported(lua_State* L) {
  lua_pushboolean(L, IsSupported(0, arg<lua_Integer>(L, 1), arg<const char*>(L, 2)));
  return 1;
}

/// Sets four integers at a byte offset for the draws that follow. Fractions are cut off.
inline void push_constant_4i(int set, unsigned x, unsigned y, unsigned z, unsigned w, size_t offset, int stages) {
  const int values[] = {static_cast<int>(x), static_cast<int>(y), static_cast<int>(z), static_cast<int>(w)};
  tve_renderer_descriptorset_push_constant_4i(0, set, values, offset, stages);
}

}  // namespace tve::lua
