#include "core/render/vertex_buffer.h"

#include <climits>

#include "core/render/renderer.h"

namespace tvc {
namespace {

/// Far above any GPU's number of attributes; it only keeps a wrong count from exhausting memory.
constexpr std::size_t kMaxAttribs = 65536;
constexpr VertexAttrib kUnsetAttrib{.type = 0};

}  // namespace

int VertexBuffer::alloc(Renderer* renderer, std::size_t size, std::size_t num_attribs) {
  if (allocated_) return 1;
  if (size > UINT_MAX || num_attribs > kMaxAttribs) return 0;
  allocated_ = buffer_.alloc(renderer, GPU_BUFFER_VERTEX, BUFFER_USAGE_STATIC_READ, size, nullptr);
  if (allocated_) attribs_.assign(num_attribs, kUnsetAttrib);
  return allocated_;
}

int VertexBuffer::free(Renderer* renderer) {
  if (allocated_) buffer_.free(renderer);
  buffer_.get_data()->clear_mapped();
  allocated_ = false;
  attribs_.clear();
  return 1;
}

void VertexBuffer::set_vertex_attrib_data(std::size_t index, unsigned location, int type, int num_components,
                                          int stride, int offset) {
  if (index >= attribs_.size()) return;
  attribs_[index] = {static_cast<int>(location), num_components, type, stride, offset, attribs_[index].divisor};
}

void VertexBuffer::set_vertex_attrib_instancing_divisor(std::size_t index, int divisor) {
  if (index < attribs_.size()) attribs_[index].divisor = divisor;
}

void VertexBuffer::unmap(Renderer* renderer) {
  if (allocated_) buffer_.unmap(renderer);
}

void VertexBuffer::bind(Renderer* renderer) {
  if (!usable_with(renderer)) return;
  buffer_.bind(renderer);
  renderer->vertex_buffer_enable_attribs(attribs_.data(), attribs_.size());
}

void VertexBuffer::unbind(Renderer* renderer) {
  if (!usable_with(renderer)) return;
  renderer->vertex_buffer_disable_attribs(attribs_.data(), attribs_.size());
  buffer_.unbind(renderer);
}

void VertexBuffer::draw_points(Renderer* renderer, unsigned count, unsigned first) {
  if (usable_with(renderer)) renderer->draw_points(count, first);
}

void VertexBuffer::draw_lines(Renderer* renderer, unsigned count, unsigned first, LINE_RENDER_MODE mode) {
  if (!usable_with(renderer)) return;
  if (mode == LINE_RENDER_LINES) renderer->draw_lines(count, first);
  if (mode == LINE_RENDER_STRIP) renderer->draw_lines_strip(count, first);
  if (mode == LINE_RENDER_LOOP) renderer->draw_lines_loop(count, first);
}

void VertexBuffer::draw_triangles(Renderer* renderer, unsigned count, unsigned first, PRIMITIVE_TYPE type) {
  if (!usable_with(renderer)) return;
  if (type == PRIMITIVE_TRIANGLES) renderer->draw_triangles(count, first);
  if (type == PRIMITIVE_TRIANGLE_STRIP) renderer->draw_triangles_strip(count, first);
  if (type == PRIMITIVE_TRIANGLE_FAN) renderer->draw_triangles_fan(count, first);
}

}  // namespace tvc
