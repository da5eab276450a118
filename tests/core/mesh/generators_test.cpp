#include <functional>

#include "core/mesh/generators/box.h"
#include "core/mesh/generators/cylinder.h"
#include "core/mesh/generators/disc.h"
#include "core/mesh/generators/gear.h"
#include "core/mesh/generators/par_shape.h"
#include "core/mesh/generators/plane.h"
#include "core/mesh/generators/platonic_solid.h"
#include "core/mesh/generators/quad.h"
#include "core/mesh/generators/ribbon.h"
#include "core/mesh/generators/sphere.h"
#include "core/mesh/generators/terrain.h"
#include "core/mesh/generators/torus.h"
#include "core/mesh/generators/triangle.h"
#include "core/render/texture.h"
#include "tests/core/mesh/mesh_checks.h"
#include "tests/support/log_capture.h"

namespace tvc {
namespace {

using test::Faces;
using test::faces_of;
using test::near;
using testing::ElementsAre;

constexpr vec4 kWhite{1, 1, 1, 1};
constexpr vec4 kUnset;

using Factory = std::function<Ref<Mesh>()>;

template <class Generator, class... Params>
Factory with(Params... params) {
  return [=] {
    const auto mesh = make_ref<Generator>();
    if constexpr (sizeof...(params) > 0) mesh->set_build_params(params...);
    return Ref<Mesh>(mesh);
  };
}

Factory named_shape(const char* name, int slices = 4, int stacks = 4) {
  return [=] {
    const auto mesh = make_ref<MeshParShape>();
    mesh->set_shape_type(name);
    mesh->set_build_params_parametric_sphere(slices, stacks);
    return Ref<Mesh>(mesh);
  };
}

Ref<Mesh> built(const Factory& factory) {
  Ref<Mesh> mesh = factory();
  EXPECT_EQ(mesh->build(), 1);
  return mesh;
}

/// Seen from the side that the vertex normals point to.
enum Winding { kClockwise = -1, kNoNormals = 0, kCounterClockwise = 1 };

/// The triangles that have an area and do not run as stated.
int count_wound_otherwise(const Mesh& mesh, const Faces& faces, Winding winding) {
  const MeshData& data = mesh.data();
  return std::ranges::count_if(faces, [&](const test::Corners& face) {
    const auto [a, b, c] = face;
    const vec3 area = (data.get_position(b) - data.get_position(a)).cross(data.get_position(c) - data.get_position(a));
    const vec3 normal = data.get_normal_vec3(a) + data.get_normal_vec3(b) + data.get_normal_vec3(c);
    if (winding == kNoNormals) return normal != vec3();
    return area.length() > 1e-5f && area.dot(normal) * int(winding) <= 0;
  });
}

TEST(Generators, GiveTheirCountsFaceOrderAndWindingInBothLayouts) {
  const struct {
    const char* name;
    Factory make;
    int type;
    size_t vertices, faces, quad_edges;
    Winding winding;
    Faces first_faces = {};
  } cases[] = {
      {"plane", with<MeshPlane>(), 7, 25, 32, 128, kCounterClockwise, {{0, 5, 1}, {1, 5, 6}, {1, 6, 2}}},
      {"least plane", with<MeshPlane>(1, 1, 0, -3), 7, 4, 2, 8, kCounterClockwise},
      {"32-bit plane", with<MeshPlane>(10, 10, 255, 256), 7, 65792, 130560, 522240, kCounterClockwise},
      {"quad", with<MeshQuad>(), 8, 4, 2, 8, kClockwise, {{0, 1, 2}, {2, 3, 0}}},
      {"screen quad", with<MeshQuadHud>(), 9, 4, 2, 0, kClockwise, {{0, 1, 2}, {2, 3, 0}}},
      {"sphere", with<MeshSphere>(), 10, 441, 800, 3200, kCounterClockwise, {{0, 1, 21}, {21, 1, 22}}},
      {"least sphere", with<MeshSphere>(1, -1, 1), 10, 12, 12, 48, kCounterClockwise},
      {"icosphere", with<MeshIcoSphere>(), 11, 240, 80, 0, kCounterClockwise, {{0, 1, 2}, {3, 4, 5}}},
      {"least icosphere", with<MeshIcoSphere>(1, -2), 11, 60, 20, 0, kCounterClockwise},
      {"torus", with<MeshTorus>(), 12, 441, 800, 3200, kCounterClockwise, {{0, 21, 1}, {1, 21, 22}}},
      {"ellipse", with<MeshEllipse>(), 14, 23, 30, 0, kCounterClockwise, {{0, 3, 1}, {1, 3, 4}, {1, 4, 2}, {0, 5, 3}}},
      {"least ellipse", with<MeshEllipse>(1, 2, 0, 0, 90), 14, 5, 3, 0, kCounterClockwise},
      {"disc", with<MeshDisc>(), 15, 120, 40, 0, kClockwise, {{0, 1, 2}, {3, 4, 5}}},
      {"least disc", with<MeshDisc>(2, 1, 3), 15, 24, 8, 0, kClockwise},
      {"triangle", with<MeshTriangle>(), 16, 3, 1, 0, kClockwise, {{0, 1, 2}}},
      {"box", with<MeshBox>(), 17, 144, 48, 0, kCounterClockwise, {{0, 1, 2}, {3, 4, 5}}},
      {"uneven box", with<MeshBox>(1, 2, 3, 0, 2, 3), 17, 132, 44, 0, kCounterClockwise},
      {"box of corners", with<MeshBox8v>(), 18, 8, 12, 0, kCounterClockwise, {{2, 1, 0}, {0, 3, 2}, {6, 5, 4}}},
      {"terrain", with<MeshTerrain>(nullptr, 4, 1, 1, 0), 19, 25, 32, 128, kNoNormals, {{0, 6, 1}, {0, 5, 6}}},
      {"cylinder", with<MeshCylinder>(), 20, 441, 800, 3200, kCounterClockwise, {{21, 1, 0}, {22, 1, 21}}},
      {"x cylinder", with<MeshCylinder>(0, 1, 1, 0, 0), 20, 16, 18, 72, kCounterClockwise},
      {"y cylinder", with<MeshCylinder>(1, 1, 1, 3, 4), 20, 20, 24, 96, kClockwise},
      {"gear",
       with<MeshGear>(),
       23,
       800,
       440,
       0,
       kCounterClockwise,
       {{0, 1, 2}, {1, 3, 2}, {2, 3, 4}, {3, 5, 4}, {6, 7, 8}, {7, 9, 8}, {10, 11, 12}}},
      {"dodecahedron", named_shape("dodecahedron"), 22, 108, 36, 0, kCounterClockwise},
      {"icosahedron", named_shape("icosahedron"), 22, 60, 20, 0, kCounterClockwise},
      {"octohedron", named_shape("octohedron"), 22, 24, 8, 0, kCounterClockwise},
      {"tetrahedron", named_shape("tetrahedron"), 22, 12, 4, 0, kCounterClockwise},
      {"cube", named_shape("cube"), 22, 36, 12, 0, kCounterClockwise},
      {"subdivided_sphere", named_shape("subdivided_sphere"), 22, 3840, 1280, 0, kCounterClockwise},
      {"rock", named_shape("rock"), 22, 3840, 1280, 0, kCounterClockwise},
      {"trefoil_knot", named_shape("trefoil_knot", 10, 100), 22, 1111, 2000, 0, kCounterClockwise},
      {"klein_bottle", named_shape("klein_bottle", 20, 40), 22, 861, 1600, 0, kCounterClockwise},
      {"parametric sphere", named_shape("sphere"), 22, 25, 32, 0, kCounterClockwise},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Ref<Mesh> mesh = built(c.make);
    EXPECT_EQ(int(mesh->get_type()), c.type);
    EXPECT_EQ(mesh->get_num_vertices(), c.vertices);
    EXPECT_EQ(mesh->get_num_faces(), c.faces);
    EXPECT_EQ(mesh->data().quad_edges.size(), c.quad_edges);
    EXPECT_TRUE(mesh->data().has_valid_triangles());
    EXPECT_EQ(faces_of(*mesh, c.first_faces.size()), c.first_faces);
    EXPECT_EQ(count_wound_otherwise(*mesh, faces_of(*mesh), c.winding), 0);
    EXPECT_GT(mesh->get_bounding_sphere_radius(), 0);

    const Ref<Mesh> separate = c.make();
    test::use_separate_arrays(*separate);
    ASSERT_EQ(separate->build(), 1);
    const Vertex expected = mesh->get_vertex_v2(c.vertices - 1), actual = separate->get_vertex_v2(c.vertices - 1);
    for (const auto part : kVertexParts) EXPECT_TRUE(near(actual.*part, expected.*part, 0));
  }
}

TEST(Generators, WriteTheirVertices) {
  constexpr float kThird = 0.57735f;  // 1 / sqrt(3)
  const struct {
    const char* name;
    Factory make;
    size_t index;
    vec3 position;
    vec4 normal, uv0, color = kWhite;
  } cases[] = {
      {"plane", with<MeshPlane>(), 0, {-5, 0, -5}, {0, 1, 0, 0}, {0, 1, 1, 1}},
      {"plane", with<MeshPlane>(), 9, {5, 0, -2.5}, {0, 1, 0, 0}, {1, 0.75, 1, 1}},
      {"quad", with<MeshQuad>(2, 4), 1, {-1, 2, 0}, {0, 0, 1, 0}, {0, 1, 1, 1}},
      {"screen quad", with<MeshQuadHud>(), 3, {1, 0, 0}, {0, 0, 1, 0}, {1, 0, 1, 1}},
      {"triangle", with<MeshTriangle>(), 1, {0, 1, 0}, {0, 0, 1, 0}, {0, 1, 0, 1}, {0, 1, 0, 1}},
      {"box +x", with<MeshBox>(2, 4, 6, 1, 1, 1), 1, {1, -2, 3}, {1, 0, 0, 0}, {0, 0, 1, 1}},
      {"box -x", with<MeshBox>(2, 4, 6, 1, 1, 1), 7, {-1, -2, 3}, {-1, 0, 0, 0}, {0, 1, 1, 1}},
      {"box +y", with<MeshBox>(2, 4, 6, 1, 1, 1), 17, {1, 2, -3}, {0, 1, 0, 0}, {1, 1, 1, 1}},
      {"box -y", with<MeshBox>(2, 4, 6, 1, 1, 1), 21, {1, -2, -3}, {0, -1, 0, 0}, {1, 0, 1, 1}},
      {"box +z", with<MeshBox>(2, 4, 6, 1, 1, 1), 25, {-1, 2, 3}, {0, 0, 1, 0}, {0, 1, 1, 1}},
      {"box -z", with<MeshBox>(2, 4, 6, 1, 1, 1), 30, {-1, -2, -3}, {0, 0, -1, 0}, {1, 0, 1, 1}},
      {"box, second cell", with<MeshBox>(), 6, {1, 1, 0}, {1, 0, 0, 0}, {1, 0.5, 1, 1}},
      {"box of corners", with<MeshBox8v>(), 4, {1, -1, -1}, {kThird, -kThird, -kThird, 0}, kUnset},
      {"sphere", with<MeshSphere>(), 0, {0, 0, 4}, {0, 0, 1, 0}, {0, 0, 1, 1}},
      {"sphere", with<MeshSphere>(), 215, {4, 0, 0}, {1, 0, 0, 0}, {0.25, 0.5, 1, 1}},
      {"icosphere",
       with<MeshIcoSphere>(1, 0),
       2,
       {0, 0.52573, 0.85065},
       {0, 0.52573, 0.85065, 0},
       {0.75, 0.32379, 0, 0},
       kUnset},
      {"torus", with<MeshTorus>(), 10, {1, 0, 0}, {-1, 0, 0, 0}, {0, 0.5, 1, 1}},
      {"torus", with<MeshTorus>(), 110, {0, 2, -3}, {0, 1, 0, 0}, {0.25, 0.25, 1, 1}},
      {"knot",
       with<MeshPQTorus>(4, 4, 1, 0.5, 0, 0, 0, 2, 8, 1, 0),
       0,
       vec3(1, 1, 0) + vec3(-1, 1, -1) * (kThird / 2),
       {-kThird, kThird, -kThird, 0},
       {0, 0, 1, 1},
       kUnset},
      {"cylinder", with<MeshCylinder>(5, 5, 10, 20, 20), 0, {0, 5, -5}, {0, 1, 0, 0}, {0, 0, 1, 1}},
      {"y cylinder", with<MeshCylinder>(1, 5, 10, 20, 20), 0, {0, -5, 5}, {0, 0, 1, 0}, {0, 0, 1, 1}},
      {"x cylinder", with<MeshCylinder>(0, -3, 4, 4, 4), 6, {-1, 1, 0}, {0, 1, 0, 0}, {0.25, 0.25, 1, 1}},
      {"disc", with<MeshDisc>(3, 1, 4), 2, {0, 0, 2}, {0, 1, 0, 0}, {1, 1, 1, 1}},
      {"disc", with<MeshDisc>(3, 1, 7), 40, {3, 0, 0}, {0, 1, 0, 0}, {1, 0, 1, 1}},
      {"ellipse", with<MeshEllipse>(), 1, {2, 0, 0}, {0, 1, 0, 0}, {1.5, 0.5, 1, 1}},
      {"sector", with<MeshEllipse>(1, 2, 3, 10, 90), 40, {0, 0, 2}, {0, 1, 0, 0}, {0.5, 1.5, 1, 1}},
      {"terrain", with<MeshTerrain>(nullptr, 4, 1, 2, 0.5), 8, {1, 0.5, -1}, kUnset, {0.75, 0.25, 1, 1}},
      {"gear front", with<MeshGear>(1, 3, 2, 1, 2), 7, {0, 4, 1}, {0, 0, 1, 1}, {0.5, 1, 0, 1}},
      {"gear back", with<MeshGear>(1, 3, 2, 1, 2), 12, {0, -2, -1}, {0, 0, -1, 1}, {0.5, 0.25, 0, 1}},
      {"gear falling flank", with<MeshGear>(1, 3, 2, 1, 2), 29, {-4, 0, -1}, {-2, -4, 0, 1}, {0, 0.5, 0, 1}},
      {"gear bore", with<MeshGear>(1, 3, 2, 4, 2), 39, {0, 1, 1}, {0, -1, 0, 1}, {0.5, 0.625, 0, 1}},
      {"solid", with<MeshPlatonicSolid>(5, 2), 0, {2, 2, 2}, {kThird, kThird, -kThird, 0}, {0, 0, 1, 1}},
      {"cube", named_shape("cube"), 0, {0.5, 0.5, -0.5}, {1, 0, 0, 0}, kUnset, kUnset},
      {"parametric sphere", named_shape("sphere"), 11, {1, 0, 0}, {1, 0, 0, 0}, {0.25, 0.5, 0, 1}, kUnset},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + ", vertex " + std::to_string(c.index));
    const Vertex vertex = built(c.make)->get_vertex_v2(c.index);
    EXPECT_TRUE(near(vertex.position, c.position));
    EXPECT_TRUE(near(vertex.normal, c.normal));
    EXPECT_TRUE(near(vertex.uv0, c.uv0));
    EXPECT_TRUE(near(vertex.color, c.color));
  }
}

TEST(Generators, OutlineEachCellWithoutItsDiagonal) {
  EXPECT_THAT(built(with<MeshPlane>(1, 1, 1, 1))->data().quad_edges, ElementsAre(0, 1, 1, 3, 3, 2, 2, 0));
  EXPECT_THAT(built(with<MeshTorus>(2, 1, 1))->data().quad_edges, ElementsAre(0, 2, 2, 3, 3, 1, 1, 0));
}

TEST(Generators, FailForImpossibleCountsAndTryAgainOnlyWhenMarked) {
  const Factory cases[] = {with<MeshTorus>(2, 1, 0),
                           with<MeshTorus>(2, 1, -2),
                           with<MeshTorus>(2, 1, INT_MAX),
                           with<MeshSphere>(1, 65535, 65535),
                           with<MeshIcoSphere>(1, 11),
                           with<MeshPQTorus>(0, 4, 1, 1, 1, 1, 1, 1, 1, 1, 1),
                           with<MeshPQTorus>(4, -1, 1, 1, 1, 1, 1, 1, 1, 1, 1),
                           with<MeshBox>(1, 1, 1, INT_MAX, INT_MAX, INT_MAX),
                           with<MeshPlane>(1, 1, INT_MAX, INT_MAX),
                           with<MeshEllipse>(1, 1, INT_MAX, INT_MAX, 360),
                           with<MeshDisc>(1, 1, INT_MAX),
                           with<MeshGear>(1, 2, 1, -1, 1),
                           with<MeshTerrain>()};
  for (const Factory& make : cases) {
    const test::LogCapture log;
    const Ref<Mesh> mesh = make();
    SCOPED_TRACE(int(mesh->get_type()));
    test::fill(*mesh, {{}, {}, {}}, {{0, 1, 2}});
    EXPECT_EQ(mesh->build(), 0);
    EXPECT_EQ(mesh->get_num_vertices() + mesh->get_num_faces(), 0u);
    EXPECT_TRUE(log.contains(mesh->get_name()));
    EXPECT_EQ(mesh->build(), 1);
    mesh->update_build_state(true);
    EXPECT_EQ(mesh->build(), 0);
  }
}

TEST(Generators, OnlySpheresAndToriBuildTheirChildren) {
  for (const auto& [make, child_vertices] : {std::pair(with<MeshBox>(), 0u), std::pair(with<MeshTorus>(), 4u)}) {
    const Ref<Mesh> parent = make(), child = with<MeshQuad>()();
    parent->add_child(child.get());
    parent->build();
    EXPECT_EQ(child->get_num_vertices(), child_vertices);
  }
}

TEST(Generators, SizeUpdatesMoveTheVerticesInPlace) {
  MeshPlane plane;
  plane.set_build_params_v2(1, 1, 1, 1, 90, 0, 0);
  plane.update_size(2, 2);  // Before the first build it only stores.
  plane.build();
  EXPECT_TRUE(near(plane.get_vertex_position(0), {-1, 1, 0, 1}));
  const Vertex* storage = plane.get_vertex(0);
  plane.update_size(4, 6);
  plane.build();
  EXPECT_EQ(plane.get_vertex(0), storage);
  EXPECT_TRUE(near(plane.get_vertex_position(3), {2, -3, 0, 1}));
  EXPECT_TRUE(near(plane.get_vertex_normal(3), {0, 0, 1, 0}));

  MeshQuad quad;
  quad.build();
  quad.update_params(-2, 4);
  EXPECT_TRUE(near(quad.get_vertex_position(0), {1, -2, 0, 1}));

  MeshBox8v corners;
  corners.build();
  corners.update_params(0, 6, 8);
  EXPECT_TRUE(near(corners.get_vertex_normal(2), {0, 0.6, 0.8, 0}));
}

TEST(Box, TilingMultipliesOneSideAgainAndSurvivesASizeUpdate) {
  MeshBox box;
  box.set_build_params(2, 2, 2, 1, 1, 1);
  box.build();
  const int enabled[] = {0, 0, 0, 1, 0, 0};
  const std::vector<vec2> factors(6, {2, 3});
  EXPECT_EQ(box.update_vertices_uv_tiling(enabled, nullptr), 0);
  box.update_vertices_uv_tiling(enabled, factors.data());
  box.update_vertices_uv_tiling(enabled, factors.data());
  box.update_size(2, 4, 6);
  EXPECT_TRUE(near(box.get_vertex_position(18), {1, -2, 3, 1}));
  EXPECT_TRUE(near(box.get_vertex_uv(18, 0), {4, 9, 1, 1}));
  EXPECT_TRUE(near(box.get_vertex_uv(24, 0), {1, 1, 1, 1}));
}

TEST(Icosphere, TextureNeitherJumpsAtTheSeamNorTwistsAtThePoles) {
  const Ref<Mesh> mesh = built(with<MeshIcoSphere>(1, 2));
  int poles = 0;
  for (const auto& [a, b, c] : faces_of(*mesh)) {
    const vec3 u(mesh->get_vertex_uv(a, 0).x, mesh->get_vertex_uv(b, 0).x, mesh->get_vertex_uv(c, 0).x);
    EXPECT_LT(std::max({u.x, u.y, u.z}) - std::min({u.x, u.y, u.z}), 0.3f) << "face " << a / 3;
    if (std::abs(mesh->get_vertex_normal(a).y) != 1) continue;
    EXPECT_FLOAT_EQ(u.x, (u.y + u.z) / 2);
    ++poles;
  }
  EXPECT_EQ(poles, 12);

  MeshIcoSphere shared;
  ASSERT_TRUE(shared._build_icosphere_v1(2, 1));
  EXPECT_EQ(shared.get_num_vertices(), 72u);
  EXPECT_EQ(faces_of(shared, 4), (Faces{{0, 12, 14}, {11, 13, 12}, {5, 14, 13}, {12, 13, 14}}));
  EXPECT_TRUE(near(shared.get_vertex_uv(1, 0), {0.76287, 0.92533, 0, 1}));
}

TEST(TorusKnot, IsOneClosedStrip) {
  const Ref<Mesh> knot = built(with<MeshPQTorus>());
  const std::span<const uint32_t> strip = knot->data().get_index_list();
  ASSERT_EQ(knot->get_num_vertices(), 4369u);
  ASSERT_EQ(strip.size(), 8224u);
  EXPECT_EQ(knot->data().get_primitive_type(), PRIMITIVE_TRIANGLE_STRIP);
  EXPECT_THAT(std::vector(strip.begin(), strip.begin() + 6), ElementsAre(1, 0, 18, 17, 35, 34));
  EXPECT_EQ(knot->get_vertex_position(33), knot->get_vertex_position(17));
  EXPECT_EQ(knot->get_vertex_position(4355), knot->get_vertex_position(3));
  EXPECT_TRUE(near(knot->get_vertex_uv(21, 0), {1, 0.25, 1, 1}));
  EXPECT_TRUE(near(knot->get_vertex_uv(4368, 0), {4, 64, 0, 1}));

  Faces first_side;
  for (size_t i = 0; i < 512; ++i) first_side.push_back({strip[i + i % 2], strip[i + 1 - i % 2], strip[i + 2]});
  EXPECT_EQ(count_wound_otherwise(*knot, first_side, kCounterClockwise), 0);
}

TEST(PlatonicSolid, IsClosedAndHasTheVolumeOfItsSolid) {
  const struct {
    int sides;
    size_t vertices, faces;
    float volume;
  } cases[] = {{4, 4, 4, 8.0f / 3}, {6, 8, 12, 8}, {8, 6, 8, 4.0f / 3}, {12, 20, 36, 14.4721f}, {20, 12, 20, 17.4536f}};
  for (const auto& c : cases) {
    const Ref<Mesh> mesh = built(with<MeshPlatonicSolid>(c.sides, 1));
    EXPECT_EQ(mesh->get_num_vertices(), c.vertices);
    EXPECT_EQ(mesh->get_num_faces(), c.faces);
    float volume = 0;
    for (const auto& [i, j, k] : faces_of(*mesh)) {
      volume += mesh->get_vertex_position(i).dot(mesh->get_vertex_position(j).cross(mesh->get_vertex_position(k))) / 6;
    }
    EXPECT_NEAR(volume, c.volume, 1e-3) << c.sides;
  }
}

TEST(Terrain, FollowsItsLatestHeightMapAndWarnsOfAnUnusableOne) {
  Texture map, other, with_alpha;
  map.create_2d(256, 256, PIXEL_FORMAT_RGB_U8, true);
  other.create_2d(2, 2, PIXEL_FORMAT_BGR_U8, true);
  with_alpha.create_2d(2, 2, PIXEL_FORMAT_RGBA_U8, true);
  std::fill_n(map.get_pixmap_u8_ptr(), 256 * 256 * 3, 0);
  map.get_pixmap_u8_ptr()[3 * 127 + 1] = 255;
  std::fill_n(other.get_pixmap_u8_ptr(), 12, 255);

  MeshTerrain terrain;
  const auto height_with = [&](Texture& texture, size_t vertex) {
    terrain.set_build_params(&texture, 4, 10, 1, 0.5);
    EXPECT_EQ(terrain.build(), 1);
    return terrain.get_vertex_position(vertex).y;
  };
  const test::LogCapture log;
  EXPECT_FLOAT_EQ(height_with(map, 2), 5.9);
  EXPECT_FLOAT_EQ(height_with(map, 10), 0.5);
  EXPECT_FLOAT_EQ(terrain.elevation(2, -100, 4, 1), 0.59);
  EXPECT_FLOAT_EQ(height_with(other, 24), 10);
  EXPECT_EQ(log.count("flat"), 0);
  EXPECT_FLOAT_EQ(height_with(with_alpha, 24), 0.5);
  EXPECT_EQ(log.count("flat"), 1);
}

TEST(Ribbon, MitresItsJointsAndKeepsItsGeometryWithoutAPath) {
  MeshRibbon ribbon;
  ribbon.set_cross_vector({0, 0, 1, 0});
  ribbon.add_point({0, 0, 0, 1}, kWhite);
  EXPECT_EQ(ribbon.build(), 0);
  ribbon.add_point({10, 0, 0, 1}, {1, 0, 0, 1});
  EXPECT_EQ(ribbon.add_point({10, 10, 0, 1}, kWhite), 3u);
  ASSERT_EQ(ribbon.build(), 1);

  const vec3 expected[] = {{0, 1, 0}, {0, -1, 0}, {9, 1, 0}, {11, -1, 0}, {9, 10, 0}, {11, 10, 0}};
  for (size_t i = 0; i < 6; ++i) EXPECT_TRUE(near(ribbon.get_vertex_position(i), expected[i])) << i;
  EXPECT_EQ(faces_of(ribbon), (Faces{{0, 1, 2}, {3, 1, 2}, {2, 3, 4}, {5, 3, 4}}));
  EXPECT_TRUE(near(ribbon.get_vertex_color(3), {1, 0, 0, 1}));
  EXPECT_TRUE(near(ribbon.get_vertex_uv(3, 0), {0, 1, 0, 1}));
  EXPECT_EQ(ribbon.data().get_primitive_type(), PRIMITIVE_TRIANGLE_STRIP);

  ribbon.clear_points_list();
  ribbon.update_build_state(true);
  EXPECT_EQ(ribbon.build(), 0);
  EXPECT_EQ(ribbon.get_num_vertices(), 6u);
}

TEST(ParShape, ChangesOnlyWhenMarkedAndWhenTheNewShapeExists) {
  MeshParShape mesh;
  const auto rebuild = [&](const char* name) {
    mesh.set_shape_type(name);
    mesh.update_build_state(true);
    return mesh.build();
  };
  mesh.build();
  mesh.set_shape_type("cube");
  mesh.build();
  EXPECT_EQ(rebuild("Cube"), 0);
  mesh.set_build_params_parametric_sphere(2, 8);
  EXPECT_EQ(rebuild("sphere"), 0);
  EXPECT_EQ(mesh.get_num_vertices(), 25u);

  mesh.set_build_params_parametric_sphere(300, 300);
  EXPECT_EQ(rebuild(""), 1);
  EXPECT_EQ(faces_of(mesh).back()[2], 301u * 301 - 1);

  const auto rock_point = [&](int seed) {
    mesh.set_build_params_rock(seed, 1);
    rebuild("rock");
    return mesh.get_vertex_position(0);
  };
  EXPECT_EQ(rock_point(7), rock_point(7));
  EXPECT_NE(rock_point(7), rock_point(8));
}

Ref<Mesh> lsystem(std::string program, int depth = 60) {
  const auto mesh = make_ref<MeshParShape>();
  mesh->set_shape_type("lsystem");
  mesh->set_build_params_lsystem(4, depth, program.c_str());
  return mesh;
}

TEST(LSystem, SteersItsTurtle) {
  const struct {
    const char* program;
    size_t rings;
    vec3 first_of_last_ring;
  } cases[] = {
      {"shape tube", 2, {1, 0, 1}},
      {"sa 2 tx - 3 ry 90 shape tube", 2, {-8, 0, 2}},
      {"shape tube tz 1 sx 0.5 shape connect", 3, {0.5, 0, 2}},
      {"call away shape tube rule away tz 9", 2, {1, 0, 1}},
      {"call up rule up shape connect tz 1 call up", 4, {1, 0, 3}},
      {"call r rule r.0 tz 5 shape tube rule r.3 tz -5 shape tube", 2, {1, 0, -4}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.program);
    const Ref<Mesh> mesh = lsystem(c.program, 3);
    ASSERT_EQ(mesh->build(), 1);
    ASSERT_EQ(mesh->get_num_vertices(), 4 * c.rings);
    EXPECT_TRUE(near(mesh->get_vertex_position(4 * c.rings - 4), c.first_of_last_ring));
    EXPECT_EQ(count_wound_otherwise(*mesh, faces_of(*mesh), kCounterClockwise), 0);
  }
}

TEST(LSystem, GrowsTheBuiltInProgramAndRefusesBadOrEndlessOnes) {
  EXPECT_EQ(std::string_view(g_lsystem_program).size(), 554u);
  const Ref<Mesh> plant = lsystem("");
  ASSERT_EQ(plant->build(), 1);
  EXPECT_GT(plant->get_num_faces(), 200u);

  for (const char* program : {"shape tube jump", "shape cone", "shape tube rx", "shape tube rx - nan",
                              "shape tube call x", "shape tube rule x.y", "call x rule x shape tube call x call x"}) {
    const test::LogCapture log;
    EXPECT_EQ(lsystem(program)->build(), 0) << program;
    EXPECT_EQ(log.count("L-system"), 1) << program;
  }
  EXPECT_EQ(lsystem("shape tube call x rule x call x", INT_MAX)->build(), 0);
}

}  // namespace
}  // namespace tvc
