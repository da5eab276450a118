#include "core/drawables/wire_shapes.h"

#include <algorithm>

namespace tvc {
namespace {

constexpr std::size_t kMinSegments = 3;
constexpr std::size_t kMaxSegments = 1 << 16;

void add_circle(LineList& lines, int plane, float radius, std::size_t segments, const vec4& color) {
  segments = std::clamp(segments, kMinSegments, kMaxSegments);
  const vec3 u = plane == Circle::kPlaneYZ ? kAxisY : kAxisX;
  const vec3 v = plane == Circle::kPlaneXY ? kAxisY : kAxisZ;
  const auto point = [&](std::size_t i) {
    const float angle = 2 * kPi * static_cast<float>(i % segments) / static_cast<float>(segments);
    return (u * std::cos(angle) + v * std::sin(angle)) * radius;
  };
  for (std::size_t i = 0; i < segments; ++i) lines.add(point(i), point(i + 1), color);
}

}  // namespace

void Box::set_build_params(float width, float height, float depth, float r, float g, float b, float a) {
  change(size_, {width, height, depth});
  change(color_, {r, g, b, a});
}

void Box::update_size(float width, float height, float depth) {
  change(size_, {width, height, depth});
  _build();
}

void Box::update_size_from_bv(const BoundingVolume& volume) {
  const vec3 size = volume.get_absolute_size();
  set_position(volume.get_absolute_center());
  update_size(size.x, size.y, size.z);
}

void Box::generate() {
  // The bits of a corner's number are its sides along the axes; an edge joins corners that differ in one.
  const auto corner = [&](int bits) {
    return (vec3(bits & 1, bits >> 1 & 1, bits >> 2) - vec3(0.5f, 0.5f, 0.5f)) * size_;
  };
  LineList lines;
  for (int from = 0; from < 8; ++from) {
    for (int axis : {1, 2, 4}) {
      if (!(from & axis)) lines.add(corner(from), corner(from | axis), color_);
    }
  }
  set_vertices(lines.vertices, PRIMITIVE_LINES);
}

void Circle::set_params(int plane, float radius, std::size_t segments, float r, float g, float b, float a) {
  change(plane_, plane);
  change(radius_, radius);
  change(segments_, segments);
  change(color_, {r, g, b, a});
}

void Circle::update_radius(float radius) {
  change(radius_, radius);
  _build();
}

void Circle::generate() {
  LineList lines;
  add_circle(lines, plane_, radius_, segments_, color_);
  set_vertices(lines.vertices, PRIMITIVE_LINES);
}

void Sphere::set_params(float radius, std::size_t segments, float r, float g, float b, float a) {
  change(radius_, radius);
  change(segments_, segments);
  change(color_, {r, g, b, a});
}

void Sphere::update_radius(float radius) {
  change(radius_, radius);
  _build();
}

void Sphere::generate() {
  LineList lines;
  for (int plane : {Circle::kPlaneYZ, Circle::kPlaneXY, Circle::kPlaneXZ}) {
    add_circle(lines, plane, radius_, segments_, color_);
  }
  set_vertices(lines.vertices, PRIMITIVE_LINES);
}

}  // namespace tvc
