#pragma once

#include <span>

#include "core/render/geometry_core.h"
#include "core/scene/object.h"

namespace tvc {

/// An object that owns a list of vertices without faces, and draws it as points, lines or a strip.
///
/// A class that makes its vertices from parameters overrides `generate` and sets them through `change`.
/// They are then made at the next build or draw.
class GeometryObject : public Object {
 public:
  int _build() override;
  int _cleanup(Renderer* renderer) override;
  void _render(Renderer* renderer) override;
  int get_renderer_id() const override { return static_cast<int>(geometry_.renderer_id); }

  void render_geometry_prepare(Renderer* renderer) override;
  void render_geometry_draw(Renderer* renderer) override;
  void render_geometry_finish(Renderer* renderer) override;

  /// Replaces the vertices, and draws them all. 0 without memory.
  int set_vertices(std::span<const Vertex> vertices, PRIMITIVE_TYPE primitive);
  /// The vertices that are drawn, cut to those that exist.
  void set_vertex_draw_range(long long first, long long count);

  /// 0 past the last vertex.
  int set_vertex_position(std::size_t index, const vec4& position) { return geometry_.set_position(index, position); }
  int set_vertex_color(std::size_t index, const vec4& color) { return geometry_.set_color(index, color); }
  /// (0, 0, 0, 1) past the last vertex.
  vec4 get_vertex_position(std::size_t index) const { return geometry_.get_position_4f(index); }
  vec4 get_vertex_color(std::size_t index) const { return geometry_.get_color(index); }

  GeometryCore* get_geometry_core() override { return &geometry_; }
  std::size_t get_num_vertices(Node* = nullptr) override { return geometry_.get_num_vertices(); }
  Vertex* get_vertex(std::size_t index) override { return geometry_.get_vertex(index); }
  Vertex get_vertex_v2(std::size_t index) override { return geometry_.get_vertex_v2(index); }

  void set_tessellation_state(bool state, Node* start = nullptr) override;
  void translate_vertices_position(const vec4& offset, Node* start = nullptr) override;
  void translate_vertices_position(const vec3& offset, Node* start = nullptr) override;
  void scale_vertices_position(const vec4& scale, Node* start = nullptr) override;
  void rotate_vertices_position(float x, float y, float z, Node* start = nullptr) override;
  void rotate_vertices_position(const quat& rotation, Node* start = nullptr) override;
  void set_vertices_color(const vec4& color, Node* start = nullptr) override;
  using Object::set_vertices_color;

  void _bounding_volume_compute() override;
  void _update_bounding_sphere() override;

 protected:
  virtual void generate() {}
  /// Stores a parameter of `generate`.
  template <class T>
  void change(T& parameter, const T& value) {
    if (parameter != value) update_build_state(true);
    parameter = value;
  }
  /// Replaces the vertices by `count` default ones. 0, logged, for a count of 0 or without memory.
  int allocate_vertices(std::size_t count, PRIMITIVE_TYPE primitive);
  GeometryCore& geometry() { return geometry_; }
  const GeometryCore& geometry() const { return geometry_; }

 private:
  // This class is no kind of its own, so `node_cast` must not accept it.
  using Object::kType;

  void generate_if_needed();
  void transform_vertices(const mat4& transform);

  GeometryCore geometry_;
};

}  // namespace tvc
