#include "core/render/vertex_buffer.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "core/render/renderer.h"
#include "core/runtime/log.h"

namespace tvc {
namespace {

/// Far above any GPU's number of attributes; it only keeps a wrong count from exhausting memory.
constexpr std::size_t kMaxAttribs = 65536;
/// A shader may make its vertices up, but a wrong count must not stall the GPU for minutes.
constexpr unsigned kMaxVerticesWithoutAttribs = 1 << 24;
constexpr VertexAttrib kUnsetAttrib{.type = 0};

}  // namespace

int VertexBuffer::alloc(Renderer* renderer, std::size_t size, std::size_t num_attribs) {
  if (allocated_) return 1;
  // The renderers address a buffer's bytes in 32 bits: a larger size would be cut to its low bits there.
  if (size > UINT_MAX || num_attribs > kMaxAttribs) {
    tracef_warning("Vertex buffer of %zu bytes and %zu attributes refused: at most %u bytes and %zu attributes.", size,
                   num_attribs, UINT_MAX, kMaxAttribs);
    return 0;
  }
  allocated_ = buffer_.alloc(renderer, GPU_BUFFER_VERTEX, BUFFER_USAGE_STATIC_READ, size, nullptr);
  if (allocated_) attribs_.assign(num_attribs, kUnsetAttrib);
  return allocated_;
}

int VertexBuffer::free(Renderer* renderer) {
  // An attribute left enabled without its buffer would be read from address 0.
  if (!enabled_.empty()) unbind(renderer);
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

int VertexBuffer::fade_colors(Renderer* renderer, std::size_t count, std::size_t offset, std::size_t stride,
                              float decrement) {
  if (!map(renderer, "GL_READ_WRITE")) return 0;
  if (stride == 0) count = std::min<std::size_t>(count, 1);
  vec4 color;
  for (; count > 0 && buffer_.get_value_vec4(renderer, offset, color); --count, offset += stride) {
    buffer_.set_value_1f(renderer, offset + offsetof(vec4, w), std::max(color.w - decrement, 0.0f));
  }
  unmap(renderer);
  return 1;
}

void VertexBuffer::bind(Renderer* renderer) {
  if (!usable_with(renderer)) return;
  if (!enabled_.empty()) renderer->vertex_buffer_disable_attribs(enabled_.data(), enabled_.size());
  enabled_ = attribs_;
  buffer_.bind(renderer);
  renderer->vertex_buffer_enable_attribs(attribs_.data(), attribs_.size());
}

void VertexBuffer::unbind(Renderer* renderer) {
  if (!usable_with(renderer)) return;
  renderer->vertex_buffer_disable_attribs(enabled_.data(), enabled_.size());
  enabled_.clear();
  buffer_.unbind(renderer);
}

bool VertexBuffer::can_draw(const Renderer* renderer, unsigned count, unsigned first) {
  const std::uint64_t end = std::uint64_t{first} + count;
  if (!usable_with(renderer) || count == 0 || end > INT_MAX) return false;
  bool bounded = false;
  for (const VertexAttrib& attrib : enabled_) {
    if (attrib.type == kUnsetAttrib.type || attrib.divisor > 0) continue;
    const std::uint64_t size = std::max(attrib.dimension, 1) * sizeof(float);
    const std::uint64_t stride = attrib.stride ? static_cast<unsigned>(attrib.stride) : size;
    if (static_cast<unsigned>(attrib.offset) + (end - 1) * stride + size > get_size()) return false;
    bounded = true;
  }
  return bounded || count <= kMaxVerticesWithoutAttribs;
}

void VertexBuffer::draw_points(Renderer* renderer, unsigned count, unsigned first) {
  if (can_draw(renderer, count, first)) renderer->draw_points(count, first);
}

void VertexBuffer::draw_lines(Renderer* renderer, unsigned count, unsigned first, LINE_RENDER_MODE mode) {
  if (!can_draw(renderer, count, first)) return;
  if (mode == LINE_RENDER_LINES) renderer->draw_lines(count, first);
  if (mode == LINE_RENDER_STRIP) renderer->draw_lines_strip(count, first);
  if (mode == LINE_RENDER_LOOP) renderer->draw_lines_loop(count, first);
}

void VertexBuffer::draw_triangles(Renderer* renderer, unsigned count, unsigned first, PRIMITIVE_TYPE type) {
  if (!can_draw(renderer, count, first)) return;
  if (type == PRIMITIVE_TRIANGLES) renderer->draw_triangles(count, first);
  if (type == PRIMITIVE_TRIANGLE_STRIP) renderer->draw_triangles_strip(count, first);
  if (type == PRIMITIVE_TRIANGLE_FAN) renderer->draw_triangles_fan(count, first);
}

}  // namespace tvc
