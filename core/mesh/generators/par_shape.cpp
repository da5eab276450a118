#include "core/mesh/generators/par_shape.h"

#include "core/mesh/generators/icosphere.h"
#include "core/mesh/generators/lsystem.h"
#include "core/mesh/generators/shape.h"
#include "core/runtime/text.h"

namespace tvc {

const char* const g_lsystem_program =
    "  sx 2 sy 2 \n"
    "  ry 90 rx 90 \n"
    "  shape tube rx 15  call rlimb rx - 15 \n"
    "  shape tube rx - 15 call llimb rx 15 \n"
    "  shape tube ry 15  call rlimb ry - 15 \n"
    "  shape tube ry 15  call llimb ry - 15 \n"
    "  rule rlimb \n"
    "   sx 0.925 sy 0.925 tz 1 rx 1.2 \n"
    "   call rlimb2 \n"
    "  rule rlimb2.1 \n"
    "   shape connect \n"
    "   call rlimb \n"
    "  rule rlimb2.1 \n"
    "   rx 15  shape tube call rlimb rx - 15 \n"
    "   rx - 15 shape tube call llimb rx 15 \n"
    "  rule rlimb.1 \n"
    "   call llimb \n"
    "  rule llimb.1 \n"
    "   call rlimb \n"
    "  rule llimb.10 \n"
    "   sx 0.925 sy 0.925 \n"
    "   tz 1 \n"
    "   rx - 1.2 \n"
    "   shape connect \n"
    "   call llimb ";

namespace {

constexpr size_t kMaxNameLength = 63;

using Params = MeshParShape::Params;

/// A flat-shaded solid whose corners lie `radius` from the origin.
Shape solid(int sides, float radius) {
  Shape shape = platonic_solid(sides);
  const float scale = radius / shape.points[0].length();
  for (vec3& point : shape.points) point *= scale;
  return faceted(shape);
}

constexpr std::pair<std::string_view, Shape (*)(const Params&)> kShapes[] = {
    {"dodecahedron", [](const Params&) { return solid(12, 1); }},
    {"icosahedron", [](const Params&) { return solid(20, 1); }},
    {"octohedron", [](const Params&) { return solid(8, 1); }},
    {"tetrahedron", [](const Params&) { return solid(4, 1); }},
    {"cube", [](const Params&) { return solid(6, vec3(0.5f, 0.5f, 0.5f).length()); }},
    {"subdivided_sphere", [](const Params& p) { return faceted(icosphere(p.subdivisions)); }},
    {"trefoil_knot", [](const Params& p) { return trefoil_knot(p.slices, p.stacks); }},
    {"klein_bottle", [](const Params& p) { return klein_bottle(p.slices, p.stacks); }},
    {"sphere", [](const Params& p) { return parametric_sphere(p.slices, p.stacks); }},
    {"rock", [](const Params& p) { return rock(p.seed, p.subdivisions); }},
    {"lsystem", [](const Params& p) { return grow_lsystem(p.program, p.slices, p.maximum_depth); }},
};

Shape make_shape(std::string_view name, const Params& params) {
  for (const auto& [known_name, make] : kShapes) {
    if (known_name == name) return make(params);
  }
  return {};
}

}  // namespace

MeshParShape::MeshParShape(VERTEX_FORMAT format) : MeshGenerator(format, kType) {}

void MeshParShape::set_shape_type(const char* name) {
  if (!utils::is_empty(name)) shape_name_ = utils::view(name).substr(0, kMaxNameLength);
}

void MeshParShape::set_build_params_parametric_sphere(int slices, int stacks) {
  params_.slices = slices;
  params_.stacks = stacks;
}

void MeshParShape::set_build_params_rock(int seed, int subdivisions) {
  params_.seed = seed;
  params_.subdivisions = subdivisions;
}

void MeshParShape::set_build_params_lsystem(int slices, int maximum_depth, const char* program) {
  params_.slices = slices;
  params_.maximum_depth = maximum_depth;
  params_.program = utils::is_empty(program) ? g_lsystem_program : program;
}

bool MeshParShape::build_shape() {
  const Shape shape = make_shape(shape_name_, params_);
  if (shape.faces.empty() || !alloc_with_faces(shape.points.size(), shape.faces)) return false;
  for (size_t i = 0; i < shape.points.size(); ++i) data().set_position(i, shape.points[i]);
  for (size_t i = 0; i < shape.normals.size(); ++i) data().set_normal(i, shape.normals[i]);
  for (size_t i = 0; i < shape.uvs.size(); ++i) data().set_uv0(i, vec4(shape.uvs[i]));
  return true;
}

}  // namespace tvc
