#pragma once

#include "core/node/ref.h"
#include "core/render/geometry_core.h"

namespace tvc {

class GpuBuffer;

using MeshDataVertexAttribsAllocParams = GeometryCoreAllocParams;

/// The geometry of one or more meshes. Its reference count is the number of meshes that hold it.
class MeshData : public GeometryCore {
 public:
  void set_vertex_alloc_params(const MeshDataVertexAttribsAllocParams& params) { set_alloc_params(params); }
  const MeshDataVertexAttribsAllocParams& get_vertex_alloc_params() const { return get_alloc_params(); }
  void set_vertex_alloc_params_num_vertices(std::size_t count) { set_alloc_params_num_vertices(count); }
  void set_vertex_alloc_params_num_user_attribs(std::size_t count) { set_alloc_params_num_user_attribs(count); }

  /// The number of triangles, which is 0 with a plain index list.
  std::size_t get_num_triangles() const { return has_index_list() ? 0 : get_num_faces(); }
  /// Whether there are triangles, and each of their indices names a vertex.
  bool has_valid_triangles() const;
  /// Writes the first triangles, in whichever width they have.
  void set_triangles(std::span<const FaceU32> faces);
  /// Makes triangle k (3k, 3k + 1, 3k + 2).
  void number_triangles_in_order();
  /// Makes triangle `order[i]`, with its normal and material, triangle i. `order` names each triangle once.
  void reorder_triangles(std::span<const std::uint32_t> order);

  /// Keeps the buffer alive that the vertices are drawn from, if Mesh::set_vertex_source_buffer() chose one.
  Ref<GpuBuffer> vertex_source;
};

}  // namespace tvc
