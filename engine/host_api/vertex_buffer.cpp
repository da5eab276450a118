#include "engine/host_api/vertex_buffer.h"

#include <memory>

#include "core/render/vertex_buffer.h"
#include "engine/core/core3d.h"
#include "engine/core/geometry_registry.h"
#include "engine/host_api/lookup.h"
#include "engine/host_api/renderer_lookup.h"

using namespace tve;
using tvc::Renderer;
using tvc::VertexBuffer;

namespace {

/// Only while there is an engine core, as there is for any window.
GeometryRegistry& registry() { return Kernel::get()->get_core3d()->geometries(); }

/// `action(VertexBuffer&)`.
template <typename Action>
auto with_buffer(int buffer, Action action) {
  VertexBuffer* found = with_core([&](Core3D& core) { return core.geometries().vertex_buffer_get(buffer); });
  return detail::act(action, found, found);
}

/// `action(VertexBuffer&, Renderer*)`.
template <typename Action>
auto with_buffer(int window, int buffer, Action action) {
  return with_renderer(window, [&](Renderer& renderer) {
    return with_buffer(buffer, [&](VertexBuffer& found) { return action(found, &renderer); });
  });
}

}  // namespace

int tve_vertex_buffer_create(int window, int* buffer, size_t size, size_t num_attribs) {
  return with_renderer(window, [&](Renderer& renderer) {
    auto made = std::make_unique<VertexBuffer>();
    if (!made->alloc(&renderer, size, num_attribs)) return 0;
    put(buffer, registry().vertex_buffer_add(std::move(made))->getid());
    return 1;
  });
}

int tve_vertex_buffer_kill(int window, int buffer) {
  return with_buffer(window, buffer,
                     [](VertexBuffer& b, Renderer* r) { registry().vertex_buffer_remove(&b)->free(r); });
}

int tve_vertex_buffer_bind(int window, int buffer) {
  return with_buffer(window, buffer, [](VertexBuffer& b, Renderer* r) { b.bind(r); });
}

int tve_vertex_buffer_unbind(int window, int buffer) {
  return with_buffer(window, buffer, [](VertexBuffer& b, Renderer* r) { b.unbind(r); });
}

int tve_vertex_buffer_draw_points(int window, int buffer, unsigned count, unsigned first) {
  return is_drawable(__func__, first, count) &&
         with_buffer(window, buffer, [&](VertexBuffer& b, Renderer* r) { b.draw_points(r, count, first); });
}

int tve_vertex_buffer_draw_lines(int window, int buffer, unsigned count, unsigned first, int mode) {
  return is_drawable(__func__, first, count) && with_buffer(window, buffer, [&](VertexBuffer& b, Renderer* r) {
           b.draw_lines(r, count, first, tvc::LINE_RENDER_MODE(mode));
         });
}

int tve_vertex_buffer_draw_triangles(int window, int buffer, unsigned count, unsigned first, int primitive) {
  return is_drawable(__func__, first, count) && with_buffer(window, buffer, [&](VertexBuffer& b, Renderer* r) {
           b.draw_triangles(r, count, first, tvc::PRIMITIVE_TYPE(primitive));
         });
}

int tve_vertex_buffer_set_vertex_attrib_data(int, int buffer, size_t index, unsigned location, int type,
                                             int num_components, int stride, int offset) {
  return with_buffer(buffer, [&](VertexBuffer& b) {
    b.set_vertex_attrib_data(index, location, type, num_components, stride, offset);
  });
}

int tve_vertex_buffer_set_vertex_attrib_instancing_divisor(int, int buffer, size_t index, int divisor) {
  return with_buffer(buffer, [&](VertexBuffer& b) { b.set_vertex_attrib_instancing_divisor(index, divisor); });
}

void* tve_vertex_buffer_map(int window, int buffer, const char* access, size_t* size) {
  return with_buffer(window, buffer, [&](VertexBuffer& b, Renderer* r) {
    put(size, b.get_size());
    return b.map(r, access);
  });
}

int tve_vertex_buffer_unmap(int window, int buffer) {
  return with_buffer(window, buffer, [](VertexBuffer& b, Renderer* r) { b.unmap(r); });
}

int tve_vertex_buffer_set_value_1f(int window, int buffer, size_t offset, float x) {
  return with_buffer(window, buffer, [&](VertexBuffer& b, Renderer* r) { return b.set_value_1f(r, offset, x); });
}

int tve_vertex_buffer_set_value_2f(int window, int buffer, size_t offset, float x, float y) {
  return with_buffer(window, buffer, [&](VertexBuffer& b, Renderer* r) { return b.set_value_2f(r, offset, x, y); });
}

int tve_vertex_buffer_set_value_3f(int window, int buffer, size_t offset, float x, float y, float z) {
  return with_buffer(window, buffer, [&](VertexBuffer& b, Renderer* r) { return b.set_value_3f(r, offset, x, y, z); });
}

int tve_vertex_buffer_set_value_4f(int window, int buffer, size_t offset, float x, float y, float z, float w) {
  return with_buffer(window, buffer,
                     [&](VertexBuffer& b, Renderer* r) { return b.set_value_4f(r, offset, x, y, z, w); });
}

int tve_vertex_buffer_set_value_4x4f(int window, int buffer, size_t offset, const float* matrix) {
  return with_buffer(window, buffer, [&](VertexBuffer& b, Renderer* r) { return b.set_value_4x4f(r, offset, matrix); });
}

int tve_vertex_buffer_set_value_1ui(int window, int buffer, size_t offset, unsigned value) {
  return with_buffer(window, buffer, [&](VertexBuffer& b, Renderer* r) { return b.set_value_1ui(r, offset, value); });
}

int tve_vertex_buffer_particles_update_color_alpha(int buffer, int count, int offset, int stride, float decrement) {
  return count >= 0 && offset >= 0 && stride >= 0 && with_buffer(0, buffer, [&](VertexBuffer& b, Renderer* r) {
           return b.fade_colors(r, count, offset, stride, decrement);
         });
}
