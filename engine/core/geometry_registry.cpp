#include "engine/core/geometry_registry.h"

#include <algorithm>
#include <utility>

#include "core/render/mega_geometry.h"
#include "core/render/vertex_buffer.h"
#include "engine/core/window3d.h"
#include "engine/core/window_registry.h"

namespace tve {
namespace {

template <typename T>
T* find(const std::vector<std::unique_ptr<T>>& list, int id) {
  const auto found = std::ranges::find(list, id, &T::getid);
  return found == list.end() ? nullptr : found->get();
}

template <typename T>
std::unique_ptr<T> take(std::vector<std::unique_ptr<T>>& list, const T* object) {
  const auto found = std::ranges::find(list, object, &std::unique_ptr<T>::get);
  if (found == list.end()) return nullptr;
  std::unique_ptr<T> taken = std::move(*found);
  list.erase(found);
  return taken;
}

}  // namespace

GeometryRegistry::GeometryRegistry(const WindowRegistry& windows) : windows_(windows) {}

GeometryRegistry::~GeometryRegistry() = default;

tvc::VertexBuffer* GeometryRegistry::vertex_buffer_add(std::unique_ptr<tvc::VertexBuffer> buffer) {
  const tvc::ScopedLock lock(lock_);
  if (!buffer) return nullptr;
  const int id = buffer->getid();
  return vertex_buffers_.emplace(id, std::move(buffer)).first->second.get();
}

std::unique_ptr<tvc::VertexBuffer> GeometryRegistry::vertex_buffer_remove(tvc::VertexBuffer* buffer) {
  const tvc::ScopedLock lock(lock_);
  if (!buffer) return nullptr;
  const auto taken = vertex_buffers_.extract(buffer->getid());
  return taken ? std::move(taken.mapped()) : nullptr;
}

tvc::VertexBuffer* GeometryRegistry::vertex_buffer_get(int id) const {
  const tvc::ScopedLock lock(lock_);
  const auto found = vertex_buffers_.find(id);
  return found == vertex_buffers_.end() ? nullptr : found->second.get();
}

void GeometryRegistry::vertex_buffer_cleanup_all() {
  const Window3D* window = windows_.get_win3d(0);
  if (!window) return;
  const tvc::ScopedLock lock(lock_);
  for (const auto& [id, buffer] : vertex_buffers_) buffer->free(window->get_renderer());
  vertex_buffers_.clear();
}

tvc::MegaGeometry* GeometryRegistry::mega_geometry_add(std::unique_ptr<tvc::MegaGeometry> geometry) {
  const tvc::ScopedLock lock(lock_);
  return geometry ? mega_geometries_.emplace_back(std::move(geometry)).get() : nullptr;
}

tvc::MegaGeometry* GeometryRegistry::mega_geometry_get(int id) const {
  const tvc::ScopedLock lock(lock_);
  return find(mega_geometries_, id);
}

int GeometryRegistry::mega_geometry_kill(int id) {
  const tvc::ScopedLock lock(lock_);
  const auto geometry = take(mega_geometries_, find(mega_geometries_, id));
  if (geometry) release(*geometry);
  return geometry != nullptr;
}

void GeometryRegistry::mega_geometry_killall() {
  const tvc::ScopedLock lock(lock_);
  for (const auto& geometry : mega_geometries_) release(*geometry);
  mega_geometries_.clear();
}

void GeometryRegistry::clear() {
  mega_geometry_killall();
  vertex_buffer_cleanup_all();
  const tvc::ScopedLock lock(lock_);
  vertex_buffers_.clear();
}

void GeometryRegistry::release(tvc::MegaGeometry& geometry) const {
  geometry.killall_slabs();
  if (const Window3D* window = windows_.get_win3d(0)) geometry.cleanup(window->get_renderer());
}

}  // namespace tve
