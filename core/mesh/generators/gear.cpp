#include "core/mesh/generators/gear.h"

#include <algorithm>

namespace tvc {
namespace {

constexpr size_t kVerticesPerTooth = 40;
constexpr size_t kFacesPerTooth = 22;

}  // namespace

MeshGear::MeshGear(VERTEX_FORMAT format) : MeshGenerator(format, kType) {}

int MeshGear::set_build_params(float inner_radius, float outer_radius, float tooth_depth, int teeth, float width) {
  inner_radius_ = inner_radius;
  outer_radius_ = outer_radius;
  tooth_depth_ = tooth_depth;
  teeth_ = teeth;
  width_ = width;
  return mark_for_rebuild();
}

bool MeshGear::_generate() {
  const size_t teeth = std::max(teeth_, 0);
  if (!alloc_geometry(teeth * kVerticesPerTooth, teeth * kFacesPerTooth)) return false;
  work_ = {};
  for (int tooth = 0; tooth < teeth_; ++tooth) write_tooth(tooth);
  return true;
}

void MeshGear::write_tooth(int tooth) {
  // A tooth's angle has four equal parts: the rising flank, the tip, the falling flank and the land.
  std::array<vec3, 5> spoke;
  for (size_t part = 0; part < spoke.size(); ++part) {
    const float angle = 2 * kPi * (tooth + part / 4.0f) / teeth_;
    spoke[part] = {std::cos(angle), std::sin(angle), 0};
  }
  const float root = outer_radius_ - tooth_depth_ / 2, tip = outer_radius_ + tooth_depth_ / 2;
  const vec3 bore_start = spoke[0] * inner_radius_, bore_end = spoke[4] * inner_radius_;
  const vec3 rise = spoke[0] * root, tip_start = spoke[1] * tip, tip_end = spoke[2] * tip;
  const vec3 land = spoke[3] * root, land_end = spoke[4] * root;
  const vec3 half = kAxisZ * (width_ / 2);

  const auto vertex = [&](const vec3& p, const vec3& normal) { return _new_vertex(p.x, p.y, p.z, normal); };
  const auto join_last_four = [&] {
    const unsigned first = work_.next_vertex - 4;
    _new_face(first, first + 1, first + 2);
    _new_face(first + 1, first + 3, first + 2);
  };
  const auto side_strip = [&](const vec3& normal, std::initializer_list<vec3> points) {
    for (int count = 0; const vec3& point : points) {
      vertex(point + half * normal.z, normal);
      if (++count > 2 && count % 2 == 0) join_last_four();
    }
  };
  const auto wall = [&](const vec3& from, const vec3& to, const vec3& normal) {
    for (const vec3& point : {from + half, from - half, to + half, to - half}) vertex(point, normal);
    join_last_four();
  };

  side_strip(kAxisZ, {bore_start, rise, bore_start, land, bore_end, land_end});
  side_strip(kAxisZ, {rise, tip_start, land, tip_end});
  side_strip(-kAxisZ, {rise, bore_start, land, bore_start, land_end, bore_end});
  side_strip(-kAxisZ, {land, tip_end, rise, tip_start});
  wall(rise, tip_start, (tip_start - rise).normalized().cross(kAxisZ));
  wall(tip_start, tip_end, spoke[0]);
  wall(tip_end, land, (land - tip_end).cross(kAxisZ));
  wall(land, land_end, spoke[0]);
  for (const vec3& point : {bore_start - half, bore_start + half}) vertex(point, -spoke[0]);
  for (const vec3& point : {bore_end - half, bore_end + half}) vertex(point, -spoke[4]);
  join_last_four();
}

unsigned MeshGear::_new_vertex(float x, float y, float z, const vec3& normal) {
  const float tip = outer_radius_ + tooth_depth_ / 2;
  const unsigned i = work_.next_vertex++;
  data().set_position(i, vec3(x, y, z));
  data().set_normal(i, vec4(normal, 1));
  data().set_color(i, kWhite);
  data().set_uv0(i, {(x + tip) / 2 / tip, (y + tip) / 2 / tip, 0, 1});
  return i;
}

void MeshGear::_new_face(unsigned a, unsigned b, unsigned c) { data().set_face_indices(work_.next_face++, a, b, c); }

}  // namespace tvc
