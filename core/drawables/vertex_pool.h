#pragma once

#include "core/scene/geometry_object.h"

namespace tvc {

class GpuBuffer;
using VertexPoolData = GeometryCore;

/// Vertices drawn as points: edited on the CPU, through the mapped GPU buffer, or taken from another buffer.
class VertexPool : public GeometryObject {
 public:
  static constexpr NodeType kType = NodeType::kVertexPool;

  VertexPool() { set_type(kType); }

  int _cleanup(Renderer* renderer) override;
  void render_geometry_prepare(Renderer* renderer) override;

  /// With separate arrays a position has 3 components if `position_dimension` says so, else 4. Gives 0 for a count of
  /// 0 or without memory.
  int init_pool(std::size_t count, bool separate_arrays, int position_dimension);
  std::size_t get_pool_size() const { return geometry().get_num_vertices(); }
  VertexPoolData* get_vertex_pool_data() { return &geometry(); }

  /// The interleaved vertices, or the separate arrays; null for the other layout.
  Vertex* get_pool_ptr() const { return geometry().get_vertex_ptr(); }
  void* get_position_ptr() const { return geometry().get_position_ptr(); }
  void* get_color_ptr() const { return geometry().get_color_ptr(); }
  /// Makes the next draw upload the vertices again, or not, after they were written through those pointers.
  void set_dirty(bool state);

  /// Like `set_vertex_position`, but 0 for a pool with separate arrays.
  int set_vertex_position_fast(std::size_t index, const vec4& position);

  /// The range that is drawn, cut to the vertices that exist. All of them at first.
  void set_render_start_offset(int first);
  void set_render_num_vertices(int count);
  void set_point_sprite_state(bool state) { geometry().set_point_sprite_state(state); }

  /// Maps the buffer that the pool draws from for reading and writing, uploading the pool first if need be. Null
  /// without a renderer or on failure.
  void* map_vertex_buffer_v2(Renderer* renderer);
  int unmap_vertex_buffer(Renderer* renderer);
  void* get_mapped_vertex_buffer();
  /// A vertex in the mapping; null when there is none, for separate arrays, and past the end.
  Vertex* get_mapped_vertex(std::size_t index);

  /// Copy all interleaved vertices. 0 for separate arrays and for a buffer that is null, too small or unmappable.
  int vertices_to_gpu_buffer(Renderer* renderer, GpuBuffer* buffer);
  int vertices_from_gpu_buffer(Renderer* renderer, GpuBuffer* buffer);

  /// Copy `count` groups of four values, or as many as the pool has vertices, into the mapping if interleaved vertices
  /// are mapped, else into the pool. 0 for null.
  int vertices_position_from_vec4_buffer(Renderer* renderer, const float* values, int count);
  int vertices_position_from_vec4d_buffer(Renderer* renderer, const double* values, int count);
  int vertices_color_from_vec4_buffer(Renderer* renderer, const float* values, int count);
  int vertices_color_from_vec4d_buffer(Renderer* renderer, const double* values, int count);

  /// Draws from a GPU buffer, or from the vertex buffer of a mesh, which the pool then keeps alive. Null returns to
  /// the pool's own vertices. 0 while the pool is mapped.
  int set_vertex_source(GpuBuffer* buffer);
  int set_vertex_source_v2(Object* mesh);

 private:
  /// The buffer to draw from. It is looked up at each use, since a mesh may change its geometry.
  GpuBufferData* source_buffer();
  int use_source(Node* source);
  void upload(Renderer* renderer);
  void apply_render_range();
  void* map_for_transfer(Renderer* renderer, GpuBuffer* buffer, const char* access) const;
  template <class T>
  int copy_attrib(VERTEX_ATTRIB_TYPE attrib, const T* values, int count);

  Ref<Node> source_;
  int render_first_ = 0;
  long long render_count_ = 0;
  bool mapped_ = false;
};

}  // namespace tvc
