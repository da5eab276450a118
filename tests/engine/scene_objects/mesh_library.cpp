// A user's mesh library. It has a "triangle", and a "broken" one whose face names a vertex that does not exist.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

constexpr float kVertices[3][8] = {{0, 0, 0, 0, 0, 1, 0, 0}, {1, 0, 0, 0, 0, 1, 1, 0}, {0, 2, 0, 0, 0, 1, 0.25f, 0.5f}};
constexpr std::uint64_t kFace[] = {2, 1, 0, 99};
constexpr std::uint64_t kBrokenFace[] = {0, 1, std::uint64_t{1} << 32, 0};

}  // namespace

extern "C" {

std::size_t mesh_get_num_vertices(const char*) { return 3; }
std::size_t mesh_get_num_faces(const char*) { return 1; }
const void* mesh_get_vertices(const char*) { return kVertices; }

const void* mesh_get_faces(const char* name) {
  if (std::string_view(name) == "triangle") return kFace;
  return std::string_view(name) == "broken" ? kBrokenFace : nullptr;
}
}
