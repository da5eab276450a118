#include <algorithm>

#include "core/assets/loaders.h"
#include "core/assets/model_building.h"
#include "core/runtime/binary.h"
#include "core/runtime/files.h"

namespace tvc {
namespace {

constexpr std::size_t kCountOffset = 80;
constexpr std::size_t kFirstRecordOffset = kCountOffset + sizeof(std::uint32_t);
constexpr std::size_t kRecordSize = 50;

/// A record without the two attribute bytes at its end.
struct Facet {
  vec3 normal;
  vec3 corners[3];
};

vec3 to_engine_axes(const vec3& v) { return {v.x, -v.z, v.y}; }

/// Whether a file that binary STL cannot account for reads as ASCII STL: it begins with "solid" and its first
/// bytes are printable text. Only the reason given for a refusal depends on it, since a binary file's free
/// header may begin with "solid" too.
bool looks_like_ascii_stl(ByteView file) {
  const std::string_view text = as_text(file);
  if (!text.starts_with("solid")) return false;
  const std::string_view head = text.substr(0, kFirstRecordOffset);
  return std::ranges::all_of(head, [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return (byte >= 0x20 && byte < 0x7f) || byte == '\t' || byte == '\n' || byte == '\r';
  });
}

bool build_mesh(Model& model, ByteView records, std::size_t count) {
  Mesh* mesh = add_mesh(model, 3 * count, 0);
  if (!mesh) return false;
  for (std::size_t i = 0; i < count; ++i) {
    const auto facet = read_at<Facet>(records, i * kRecordSize);
    for (std::size_t corner = 0; corner < 3; ++corner) {
      set_vertex(mesh->data(), 3 * i + corner,
                 {.position = to_engine_axes(facet.corners[corner]),
                  .normal = {to_engine_axes(facet.normal), 0},
                  .color = kLoadedVertexColour});
    }
  }
  return true;
}

}  // namespace

Loader3D_STL::Loader3D_STL() {
  set_identity(PLUGIN_TYPE_LOADER_3D, "STL", "STL (StereoLithography) 3D loader (core plugin).", {0, 1, 0});
}

int Loader3D_STL::load_from_file(Model* model, const char* path) {
  const std::optional<std::string> full_path = full_path_of_type(path, "stl");
  if (!model || !full_path) return 0;
  const std::optional<Bytes> file = read_file(*full_path);
  if (!file) {
    tracef_error("unable to load file: %s", full_path->c_str());
    return 0;
  }

  const std::size_t count = file->size() >= kFirstRecordOffset ? read_at<std::uint32_t>(*file, kCountOffset) : 0;
  if (file->size() < kFirstRecordOffset + count * kRecordSize) {
    if (looks_like_ascii_stl(*file)) {
      tracef_error("%s is ASCII STL, which this loader does not read: only binary STL", full_path->c_str());
    } else {
      tracef_error("%s is cut short: binary STL of %zu triangles takes %zu bytes, and the file has %zu",
                   full_path->c_str(), count, kFirstRecordOffset + count * kRecordSize, file->size());
    }
    return 0;
  }
  return count == 0 || build_mesh(*model, ByteView(*file).subspan(kFirstRecordOffset), count);
}

}  // namespace tvc
