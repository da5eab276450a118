// The fuzzer compiles these libraries from their headers, so that it sees what they do with its inputs.

#define TINYGLTF_IMPLEMENTATION
#include <tiny_gltf.h>

#define TINYOBJLOADER_IMPLEMENTATION
#include <tiny_obj_loader.h>

// In place of the system's build, which neither the sanitizers nor the search see into. The memory that it takes
// comes filled with fuzz::fresh_memory_fill, so that a pixel made of memory that no file filled shows.
#include <cstdlib>
#include <cstring>

#include "tests/fuzz/targets.h"

namespace {
void* filled(void* block, std::size_t from, std::size_t to) {
  if (block && to > from) std::memset(static_cast<char*>(block) + from, fuzz::fresh_memory_fill, to - from);
  return block;
}
}  // namespace

#define STBI_MALLOC(size) filled(std::malloc(size), 0, size)
#define STBI_REALLOC_SIZED(block, old_size, new_size) filled(std::realloc(block, new_size), old_size, new_size)
#define STBI_FREE(block) std::free(block)
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
