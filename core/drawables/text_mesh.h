#pragma once

#include <cstddef>

#include "core/math/mat4.h"
#include "core/node/ref.h"
#include "core/render/vertex.h"

namespace tvc {

class Mesh;

/// The mesh that a font rewrites every frame: two triangles for each character, without faces. It only grows.
class TextMesh {
 public:
  static constexpr std::size_t kVerticesPerCharacter = 6;

  /// `headroom` is the least capacity, and what is added to a larger need.
  explicit TextMesh(std::size_t headroom) : headroom_(headroom) {}

  /// Null until the first grow().
  Mesh* mesh() const;
  std::size_t capacity() const { return capacity_; }

  /// Replaces the vertices by enough for `characters`. The renderer may be null.
  bool grow(Renderer* renderer, std::size_t characters);
  /// Releases the GPU buffer; the next use grows the mesh again.
  void free_buffer(Renderer* renderer);
  void release(Renderer* renderer);

  /// The GPU's own vertices for writing, or null when they cannot be mapped.
  Vertex* map(Renderer* renderer);
  Vertex* cpu_vertices() const;
  /// Ends the writing of `count` vertices at `written`, which came from one of the two above, and draws just those.
  void commit(Renderer* renderer, const Vertex* written, std::size_t count);
  void clear();

  /// 0 without a mesh.
  int render(Renderer* renderer, const mat4& transform);

 private:
  Ref<Mesh> mesh_;
  std::size_t capacity_ = 0;
  std::size_t headroom_;
};

}  // namespace tvc
