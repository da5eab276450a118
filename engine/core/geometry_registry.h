#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "core/runtime/thread.h"

namespace tvc {
class MegaGeometry;
class VertexBuffer;
}  // namespace tvc

namespace tve {

class WindowRegistry;

/// Owns the vertex buffers and mega geometries that scripts create outside the scene graph. The lists are safe on
/// any thread. GPU storage is freed through the renderer of window 0.
class GeometryRegistry {
 public:
  explicit GeometryRegistry(const WindowRegistry& windows);
  ~GeometryRegistry();

  tvc::VertexBuffer* vertex_buffer_add(std::unique_ptr<tvc::VertexBuffer> buffer);

  /// Hands a buffer back, with its GPU storage untouched; null when it is not registered.
  std::unique_ptr<tvc::VertexBuffer> vertex_buffer_remove(tvc::VertexBuffer* buffer);
  tvc::VertexBuffer* vertex_buffer_get(int id) const;

  /// Frees and deletes every buffer. Without a window 0 it keeps them all.
  void vertex_buffer_cleanup_all();

  tvc::MegaGeometry* mega_geometry_add(std::unique_ptr<tvc::MegaGeometry> geometry);
  tvc::MegaGeometry* mega_geometry_get(int id) const;

  /// Answers 0 for an unknown id.
  int mega_geometry_kill(int id);
  void mega_geometry_killall();

  /// Deletes whatever is left, also when no window remains to free its GPU storage.
  void clear();

 private:
  void release(tvc::MegaGeometry& geometry) const;

  const WindowRegistry& windows_;
  mutable tvc::ThreadLock lock_;
  std::unordered_map<int, std::unique_ptr<tvc::VertexBuffer>> vertex_buffers_;  ///< By id.
  std::vector<std::unique_ptr<tvc::MegaGeometry>> mega_geometries_;
};

}  // namespace tve
