#pragma once

// glTF data through tinygltf, with the checks that the library leaves to its callers.

#include <tiny_gltf.h>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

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

/// The encoded bytes (PNG, JPEG, ...) of an image that a valid file holds itself, in a buffer view or as a data URI;
/// empty for an image in a file of its own. They live as long as the file.
ByteView embedded_image(const tinygltf::Model& file, const tinygltf::Image& image);

/// The elements of a valid accessor, with those that it replaces sparsely replaced. One of matrices, or without a
/// buffer view or replaced elements, holds only defaults.
class GltfAccessor {
 public:
  GltfAccessor(const tinygltf::Model& file, int index);

  std::size_t size() const { return accessor_.count; }
  /// Missing components are those of (0, 0, 0, 1); an element of a sparse accessor without a buffer view that it
  /// does not replace is zeros. Normalised integers are scaled to 0..1 or -1..1.
  vec4 vector(std::size_t element) const;
  /// For accessors of unsigned scalars.
  std::uint32_t index(std::size_t element) const;

 private:
  /// The bytes that hold an element, and where it begins in them.
  std::pair<ByteView, std::size_t> locate(std::size_t element) const;
  double component(ByteView bytes, std::size_t offset, int index, bool normalized) const;

  const tinygltf::Accessor& accessor_;
  ByteView bytes_;
  std::size_t stride_ = 0;
  int components_ = 0;
  /// The places of the elements replaced, in order, each with the number of its value in `values_`.
  std::vector<std::pair<std::uint32_t, std::size_t>> replaced_;
  ByteView values_;
};

}  // namespace tvc
