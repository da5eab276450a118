#pragma once

#include <cstddef>
#include <vector>

#include "core/render/gpu_buffer.h"
#include "core/runtime/id.h"

namespace tvc {

/// A raw GPU vertex buffer whose attributes the user lays out. Sizes, offsets and strides are bytes. Until it is
/// allocated, and without a renderer, the operations do nothing and give 0 or null.
class VertexBuffer {
 public:
  int getid() const { return id_; }

  /// Allocates the buffer and `num_attribs` unset descriptions. A second call changes nothing and gives 1.
  int alloc(Renderer* renderer, std::size_t size, std::size_t num_attribs);
  /// Releases the GPU object; the destructor does not.
  int free(Renderer* renderer);

  /// In bytes.
  std::size_t get_size() { return allocated_ ? buffer_.get_data()->size : 0; }

  /// `type` is one of VertexAttrib's. An index beyond the descriptions is ignored.
  void set_vertex_attrib_data(std::size_t index, unsigned location, int type, int num_components, int stride,
                              int offset);
  void set_vertex_attrib_instancing_divisor(std::size_t index, int divisor);

  /// These are the operations of GpuBuffer: values are written between map() and unmap().
  void* map(Renderer* renderer, const char* access) { return allocated_ ? buffer_.map(renderer, access) : nullptr; }
  void unmap(Renderer* renderer);
  int set_value_1f(Renderer* r, std::size_t offset, float x) { return buffer_.set_value_1f(r, offset, x); }
  int set_value_2f(Renderer* r, std::size_t offset, float x, float y) { return buffer_.set_value_2f(r, offset, x, y); }
  int set_value_3f(Renderer* r, std::size_t offset, float x, float y, float z) {
    return buffer_.set_value_3f(r, offset, x, y, z);
  }
  int set_value_4f(Renderer* r, std::size_t offset, float x, float y, float z, float w) {
    return buffer_.set_value_4f(r, offset, x, y, z, w);
  }
  int set_value_4x4f(Renderer* r, std::size_t offset, const float* m) { return buffer_.set_value_4x4f(r, offset, m); }
  int set_value_1ui(Renderer* r, std::size_t offset, unsigned v) { return buffer_.set_value_1ui(r, offset, v); }

  /// Lowers the alpha of `count` colours of four floats, the first at `offset`, but not below 0. Colours that do not
  /// lie wholly in the buffer are left out. Maps the buffer and unmaps it again; 0 when that fails.
  int fade_colors(Renderer* renderer, std::size_t count, std::size_t offset, std::size_t stride, float decrement);

  /// Binds the buffer and enables the attributes.
  void bind(Renderer* renderer);
  void unbind(Renderer* renderer);
  /// Each draws `count` vertices from vertex `first` on, or nothing when an attribute of theirs lies outside the
  /// buffer.
  void draw_points(Renderer* renderer, unsigned count, unsigned first);
  /// Nothing for the modes with adjacency.
  void draw_lines(Renderer* renderer, unsigned count, unsigned first, LINE_RENDER_MODE mode);
  /// Nothing for a type other than triangles, strip or fan.
  void draw_triangles(Renderer* renderer, unsigned count, unsigned first, PRIMITIVE_TYPE type);

 private:
  bool usable_with(const Renderer* renderer) const { return allocated_ && renderer; }
  bool can_draw(const Renderer* renderer, unsigned count, unsigned first);

  const int id_ = utils::gen_id();
  bool allocated_ = false;
  GpuBuffer buffer_;
  std::vector<VertexAttrib> attribs_;
  std::vector<VertexAttrib> enabled_;  ///< The descriptions as they were bound; empty while unbound.
};

}  // namespace tvc
