#pragma once

#include <cstddef>
#include <map>

#include "core/render/geometry_core.h"
#include "core/runtime/id.h"

namespace tvc {

/// The place of one geometry inside a MegaGeometry.
struct GeometrySlab {
  int id = utils::gen_id();
  GeometryCore* geometry = nullptr;  ///< The source. Borrowed: it must outlive the slab's uploads and draws.
  std::size_t num_vertices = 0;
  std::size_t first_vertex = 0;
  std::size_t num_faces = 0;
  std::size_t first_face = 0;
};

/// One vertex buffer and one 32-bit index buffer that many geometries are packed into, so that they can be drawn
/// without switching buffers. Space is handed out in order and comes back only when the storage is allocated anew.
/// With a null renderer only the CPU copy changes.
class MegaGeometry {
 public:
  int getid() const { return id_; }

  /// Frees the storage and the GPU buffers. The owner calls this before it deletes the object.
  void cleanup(Renderer* renderer);
  /// Allocate the storage anew; after a failure no space is free. Slabs need interleaved vertices.
  int alloc_vb(Renderer* renderer, std::size_t num_vertices, bool separate_arrays);
  int alloc_ib(Renderer* renderer, std::size_t num_faces);

  /// Reserves space for a geometry of interleaved vertices that has 32-bit triangles or no faces. Null for any
  /// other, and when the space does not suffice.
  GeometrySlab* alloc_slab(GeometryCore* geometry);
  GeometrySlab* get_slab(int id);
  /// 0 when the slab is not one of this object's.
  int kill_slab(GeometrySlab* slab);
  void killall_slabs() { slabs_.clear(); }

  /// Copies a slab's geometry into the storage, from where the next upload() sends it to the GPU. Does nothing
  /// when the slab no longer fits its geometry or the storage.
  void upload_slab(GeometrySlab* slab);
  void upload(Renderer* renderer);

  void bind(Renderer* renderer);
  /// Draws between bind() and unbind().
  void draw_slab(Renderer* renderer, GeometrySlab* slab);
  void unbind(Renderer* renderer);

  GeometryCore& storage() { return storage_; }

 private:
  /// What is left of the vertices or of the faces.
  struct Space {
    std::size_t next = 0;
    std::size_t free = 0;

    std::size_t take(std::size_t count);
  };

  bool is_stored(const GeometrySlab* slab) const;

  const int id_ = utils::gen_id();
  std::map<int, GeometrySlab> slabs_;
  GeometryCore storage_;
  Space vertices_;
  Space faces_;
};

}  // namespace tvc
