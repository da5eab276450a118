#pragma once

// glTF data through tinygltf, with the checks that the library leaves to its callers.

#include <tiny_gltf.h>

#include <functional>
#include <optional>

#include "core/math/mat4.h"
#include "core/runtime/bytes.h"

namespace tvc {

/// The numbers appear in the log.
enum class GltfError {
  kNone = 0,
  kUnreadable = 1,
  kMalformed = 2,
  kBufferMissing = 3,
  kBadBufferView = 4,
  kBadAccessor = 5,
  kBadPrimitive = 6,
  kBadIndex = 7,
  kBadNodes = 8,
};

/// Gives the file that a URI names.
using GltfFileSource = std::function<std::optional<Bytes>(const std::string& uri)>;

/// Parses JSON or binary glTF and reads its buffers. Images are not decoded. On failure `why` (if given) receives
/// what is wrong, in words.
GltfError parse_gltf(ByteView data, bool is_binary, const GltfFileSource& files, tinygltf::Model& file,
                     std::string* why = nullptr);

/// After this has found nothing, the buffer views, accessors, primitives' accessors and nodes can be followed
/// without further tests. On failure `why` (if given) receives what is wrong, naming the element.
GltfError validate_gltf(const tinygltf::Model& file, std::string* why = nullptr);

/// One for each node. Nothing unless the nodes form trees.
std::optional<std::vector<mat4>> world_matrices(const tinygltf::Model& file);

/// Null for an index that names nothing, as -1 does.
template <typename T>
const T* gltf_element(const std::vector<T>& list, int index) {
  return static_cast<std::size_t>(index) < list.size() ? &list[index] : nullptr;
}

/// The elements of a valid accessor. One without a buffer view, or of matrices, holds only defaults.
class GltfAccessor {
 public:
  GltfAccessor(const tinygltf::Model& file, int index);

  std::size_t size() const { return accessor_.count; }
  /// Missing components are those of (0, 0, 0, 1). Normalised integers are scaled to 0..1 or -1..1.
  vec4 vector(std::size_t element) const;
  /// For accessors of unsigned scalars.
  std::uint32_t index(std::size_t element) const { return static_cast<std::uint32_t>(component(element, 0, false)); }

 private:
  double component(std::size_t element, int index, bool normalized) const;

  const tinygltf::Accessor& accessor_;
  ByteView bytes_;
  std::size_t stride_ = 0;
  int components_ = 0;
};

}  // namespace tvc
