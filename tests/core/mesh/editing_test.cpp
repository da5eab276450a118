#include <dlfcn.h>

#include <cstdlib>
#include <random>

#include "core/mesh/generators/box.h"
#include "core/mesh/generators/gear.h"
#include "core/mesh/generators/plane.h"
#include "core/mesh/generators/torus.h"
#include "tests/core/mesh/mesh_checks.h"
#include "tests/support/log_capture.h"
#include "tests/support/paths.h"

namespace tvc {
namespace {

using test::Faces;
using test::faces_of;
using test::fill;
using test::near;

const std::vector<vec3> kTriangle{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};

TEST(Mesh, WithoutARecordReadsAsEmpty) {
  Mesh mesh(VERTEX_FORMAT(1));
  EXPECT_EQ(mesh.get_num_vertices(), 0u);
  EXPECT_EQ(mesh.get_face_normal(0), vec4());
  EXPECT_EQ(mesh.get_mesh_data(), nullptr);

  const test::LogCapture log;
  EXPECT_EQ(mesh.alloc_vertex_data(), 0);
  EXPECT_TRUE(log.contains("vertices memory allocation failed - number of vertices is 0."));
}

TEST(Mesh, CopiesGeometryButNeverLosesItToABadSource) {
  MeshPQTorus knot;
  test::use_separate_arrays(knot);
  knot.build();
  Mesh copy, twin, faceless;
  ASSERT_EQ(copy.copy_geometry(&knot), 1);
  twin.share_mesh_data(nullptr, &copy);
  fill(faceless, kTriangle, {});
  EXPECT_EQ(copy.copy_geometry(&twin), 1);
  EXPECT_EQ(copy.copy_geometry(&faceless), 0);
  EXPECT_EQ(copy.get_vertex_position(77), knot.get_vertex_position(77));
  EXPECT_TRUE(std::ranges::equal(copy.data().get_index_list(), knot.data().get_index_list()));
}

TEST(Mesh, VertexOperationsReachTheChildrenOnce) {
  const auto parent = make_ref<Mesh>(), child = make_ref<Mesh>();
  fill(*parent, kTriangle, {{0, 1, 2}});
  fill(*child, kTriangle, {{0, 1, 2}});
  parent->add_child(child.get());
  parent->compute_faces_normal();
  parent->scale_vertices_position({2, 1, 1, 1});
  parent->translate_vertices_position(vec3(0, 3, 0));
  parent->rotate_vertices_position(0, 90, 0);
  parent->flip_vertex_normals();
  for (const Mesh* mesh : {parent.get(), child.get()}) {
    EXPECT_TRUE(near(mesh->get_vertex_position(1), {0, 3, -2, 1}));
    EXPECT_TRUE(near(mesh->get_vertex_normal(1), {0, 0, -1, 0}));
  }
  parent->flip_faces(nullptr);
  EXPECT_EQ(faces_of(*child), (Faces{{0, 1, 2}}));
  parent->flip_faces(parent.get());
  EXPECT_EQ(faces_of(*parent), (Faces{{0, 1, 2}}));
  EXPECT_EQ(faces_of(*child), (Faces{{2, 1, 0}}));
}

TEST(Mesh, AbsoluteNormalsAreNotTranslated) {
  MeshGear gear;
  gear.build();
  gear.set_position(5, 6, 7);
  vec4 position, normal;
  ASSERT_EQ(gear.get_vertex_absolute_position(0, &position), 1);
  ASSERT_EQ(gear.get_vertex_absolute_normal(0, &normal), 1);
  EXPECT_TRUE(near(position, {6, 6, 7.5, 1}));
  EXPECT_TRUE(near(normal, {0, 0, 1, 0}));
  EXPECT_EQ(gear.get_vertex_absolute_normal(800, &normal), 0);
}

TEST(Mesh, BoundsAreCentredOnTheBox) {
  MeshBox8v box;
  box.set_build_params(1, 1, 1);
  box.build();
  box.translate_vertices_position(vec3(10, 0, 0));
  box.build();
  EXPECT_NEAR(box.get_bounding_sphere_radius(), 0.866, 1e-3);
  EXPECT_TRUE(near(box.bounding_volume_get().get_aabb_min(), {9.5, -0.5, -0.5, 1}));
}

TEST(Mesh, OperationsOnTrianglesLeaveAnIndexListAlone) {
  MeshPQTorus knot;
  knot.build();
  const test::LogCapture log;
  knot.flip_faces();
  knot.set_face_indexes(0, 7, 7, 7);
  knot.dump_all_faces();
  EXPECT_EQ(knot.compute_faces_normal(), 0);
  EXPECT_EQ(knot.compute_vertices_normal(), 0);
  EXPECT_EQ(knot.optimize_faces(32), 0);
  EXPECT_EQ(knot.generate_meshlets(64, 126), 0);
  EXPECT_EQ(knot.voxelize(1, 1, 1, 0), 0);
  EXPECT_EQ(knot.data().get_index_list()[0], 1u);
  EXPECT_FALSE(log.contains("face 0"));
}

TEST(Normals, OfFacesMakeFacesFromLooseVertices) {
  Mesh mesh;
  fill(mesh, std::vector<vec3>(7), {});
  EXPECT_EQ(mesh.compute_faces_normal(), 0);
  fill(mesh, {{}, {1, 0, 0}, {0, 1, 0}, {}, {0, 1, 0}, {0, 0, 1}}, {});
  EXPECT_EQ(mesh.compute_faces_normal(), 1);
  EXPECT_EQ(faces_of(mesh), (Faces{{0, 1, 2}, {3, 4, 5}}));
  EXPECT_TRUE(near(mesh.get_face_normal(0), {0, 0, 1, 0}));
  EXPECT_TRUE(near(mesh.get_vertex_normal(5), {1, 0, 0, 0}));
}

TEST(Normals, OfVerticesWeighFacesEquallyWhateverTheirArea) {
  Mesh mesh;
  fill(mesh, {{}, {9, 0, 0}, {0, 1, 0}, {0, 0, 1}, {5, 5, 5}}, {{0, 1, 2}, {0, 2, 3}});
  mesh.set_vertex_normal(4, {0, 3, 0, 0});
  EXPECT_EQ(mesh.compute_vertices_normal(), 1);
  EXPECT_TRUE(near(mesh.get_vertex_normal(0), {0.7071, 0, 0.7071, 0}));
  EXPECT_TRUE(near(mesh.get_vertex_normal(4), {0, 3, 0, 0}));
}

/// Averaging by comparing every pair.
void average_slowly(const std::vector<vec3>& positions, std::vector<vec3>& normals, float threshold) {
  std::vector<bool> done(positions.size());
  for (size_t i = 0; i < positions.size(); ++i) {
    if (done[i]) continue;
    std::vector<size_t> group{i};
    vec3 sum = normals[i];
    for (size_t j = i + 1; j < positions.size(); ++j) {
      if (done[j] || !positions[j].is_equal(positions[i], threshold)) continue;
      group.push_back(j);
      sum += normals[j];
    }
    if (group.size() == 1) continue;
    for (const size_t j : group) normals[j] = sum.normalized(), done[j] = true;
  }
}

TEST(Normals, AveragingFindsWhatComparingAllPairsFinds) {
  std::mt19937 random(1);
  const auto tenth = [&] { return (int(random() % 21) - 10) * 0.1f; };
  for (const float threshold : {-1.0f, 0.0f, 0.001f, 0.1f, 0.25f, INFINITY}) {
    std::vector<vec3> positions(900), normals(900);
    for (vec3& p : positions) p = {tenth(), tenth(), tenth() * 0.5f};
    for (vec3& n : normals) n = {tenth(), tenth(), 2};
    positions[5].x = NAN;
    Mesh mesh;
    fill(mesh, positions, {{0, 1, 2}});
    for (size_t i = 0; i < normals.size(); ++i) mesh.set_vertex_normal(i, normals[i]);

    ASSERT_EQ(mesh.average_vertices_normal(threshold), 1);
    average_slowly(positions, normals, threshold);
    for (size_t i = 0; i < normals.size(); ++i) {
      ASSERT_TRUE(near(mesh.get_vertex_normal(i), {normals[i], 0})) << "vertex " << i << " within " << threshold;
    }
  }
}

TEST(Meshlets, HoldEveryFaceInOrderWithinTheLimits) {
  for (const auto& [max_vertices, max_indices] : {std::pair(3u, 126u), {64u, 126u}, {255u, 4u}, {255u, 9000u}}) {
    MeshTorus torus;
    torus.build();
    ASSERT_EQ(torus.generate_meshlets(max_vertices, max_indices), 1);
    Faces faces;
    for (size_t m = 0; m < torus.meshlet_get_count(); ++m) {
      EXPECT_LE(torus.meshlet_get_vertex_count(m), max_vertices);
      EXPECT_LE(torus.meshlet_get_index_count(m), max_indices);
      const auto corner = [&](size_t k) { return torus.meshlet_get_vertex(m, torus.meshlet_get_index(m, k)); };
      for (size_t k = 0; k < torus.meshlet_get_index_count(m); k += 3)
        faces.push_back({corner(k), corner(k + 1), corner(k + 2)});
    }
    EXPECT_EQ(faces, faces_of(torus));
  }
}

TEST(Meshlets, ShareVerticesAndRefuseWhatTheyCannotHold) {
  Mesh mesh;
  fill(mesh, std::vector<vec3>(4), {{0, 1, 2}, {2, 1, 4}});
  EXPECT_EQ(mesh.generate_meshlets(64, 126), 0);
  mesh.set_face_indexes(1, 2, 1, 3);
  EXPECT_EQ(mesh.generate_meshlets(2, 126) + mesh.generate_meshlets(256, 126) + mesh.generate_meshlets(64, 2), 0);
  ASSERT_EQ(mesh.generate_meshlets(64, 126), 1);
  EXPECT_EQ(mesh.generate_meshlets(3, 3), 1);
  ASSERT_EQ(mesh.meshlet_get_count(), 1u);
  EXPECT_THAT(mesh.data().meshlets[0].indices, testing::ElementsAre(0, 1, 2, 2, 1, 3));
  EXPECT_EQ(mesh.meshlet_get_vertex(0, 4) + mesh.meshlet_get_index(1, 0), 0u);
}

TEST(VertexParticles, ArePinnedAlongBordersOrAtTheirEnds) {
  MeshPlane plane;
  plane.set_build_params(2, 2, 2, 2);
  plane.build();
  const auto pinned_by = [&](int (Mesh::*attach)(MESH_PLANE_BORDER_TYPE), int mask) {
    EXPECT_EQ(plane.update_vertex_particle_from_position(), 1);
    EXPECT_EQ((plane.*attach)(MESH_PLANE_BORDER_TYPE(mask)), 1);
    std::string pins;
    for (size_t i = 0; i < 9; ++i) pins += plane.get_vertex_particles()[i].w == 0 ? 'x' : '.';
    return pins;
  };
  EXPECT_EQ(pinned_by(&Mesh::vertex_particle_attach_border, 1), "x..x..x..");
  EXPECT_EQ(pinned_by(&Mesh::vertex_particle_attach_border, 2 | 4), "xxx..x..x");
  EXPECT_EQ(pinned_by(&Mesh::vertex_particle_attach_border, 32), "xxxxxxxxx");
  EXPECT_EQ(pinned_by(&Mesh::vertex_particle_attach_border_two_points, 1), "x.....x..");
  EXPECT_EQ(pinned_by(&Mesh::vertex_particle_attach_border_two_points, 8), "......x.x");
  EXPECT_EQ(pinned_by(&Mesh::vertex_particle_attach_border_two_points, 16), ".........");
}

TEST(Instancing, NeedsSeparateArraysAndRoomAndOtherwiseTouchesNothing) {
  const test::LogCapture log;
  Mesh mesh;
  fill(mesh, kTriangle, {});
  EXPECT_EQ(mesh.instancing_init(10, {}), 0);
  EXPECT_TRUE(log.contains("instancing requires separate vertex arrays"));

  test::use_separate_arrays(mesh);
  fill(mesh, kTriangle, {});
  EXPECT_EQ(mesh.instancing_init(10, {.num_streams = 13}), 0);
  mesh.set_instance_position_rotation(1, {7, 7, 7, 7}, {7, 7, 7, 7});
  EXPECT_EQ(mesh.get_vertex_position(1), vec4(1, 0, 0, 1));
  EXPECT_EQ(mesh.get_instance_rotations_vec4_ptr(), nullptr);
  EXPECT_EQ(mesh.data().get_num_vertex_attrib_arrays(), 4u);
}

TEST(Instancing, ASecondSetUpReplacesTheStreams) {
  Mesh mesh;
  test::use_separate_arrays(mesh);
  fill(mesh, kTriangle, {});
  const auto name = [&](size_t array) { return mesh.data().get_vertex_attrib_array(array)->get_name(); };
  ASSERT_EQ(mesh.instancing_init(2, {.num_streams = 12, .use_built_in_names = false}), 1);
  EXPECT_STREQ(name(4), "tve3d_Instance_Attrib4");
  ASSERT_EQ(mesh.instancing_init(1000, {.num_streams = 6}), 1);
  ASSERT_EQ(mesh.data().get_num_vertex_attrib_arrays(), 10u);
  EXPECT_STREQ(name(6), "tve3d_Instance_Scale");
  EXPECT_STREQ(name(9), "tve3d_Attrib9");
  EXPECT_EQ(mesh.data().get_vertex_attrib_array(9)->get_divisor(), 1);

  mesh.instancing_set_num_instances_to_render(1001);
  EXPECT_EQ(mesh.data().num_instances_to_render, 1000u);
  mesh.set_instance_position(999, {1, 2, 3, 1});
  mesh.set_instance_scale(999, {2, 2, 2, 1});
  EXPECT_TRUE(near(mesh.get_instance_transform(999, TransformOrder::kTRS) * vec4(1, 0, 0, 1), {3, 2, 3, 1}));
  EXPECT_EQ(mesh.get_instance_transform(1000, TransformOrder::kTRS), mat4());
  EXPECT_EQ(mesh.get_instance_user_vertex_stream(SIZE_MAX), nullptr);
}

TEST(Tweening, CopiesTheFirstPoseAndBlends) {
  Mesh a, b, blend;
  fill(a, kTriangle, {{0, 1, 2}});
  fill(b, std::vector<vec3>(4), {{0, 1, 2}});
  EXPECT_EQ(blend.do_linear_tweening(&a, &b, 0.5), 0);
  fill(b, {{}, {0, 0, 4}, {0, 1, 0}}, {{0, 1, 2}});
  a.compute_faces_normal();
  b.compute_faces_normal();
  ASSERT_EQ(blend.do_linear_tweening(&a, &b, 0.5), 1);
  EXPECT_EQ(faces_of(blend), faces_of(a));
  EXPECT_TRUE(near(blend.get_vertex_position(1), {0.5, 0, 2, 1}));
  EXPECT_TRUE(near(blend.get_vertex_normal(1), {-0.7071, 0, 0.7071, 0}));
  blend.do_linear_tweening(&a, &b, 1.5);
  EXPECT_TRUE(near(blend.get_vertex_position(1), {0, 0, 4, 1}));
}

TEST(UserGeometry, ReplacesTheGeometryOnlyOnceItIsComplete) {
  Mesh mesh;
  fill(mesh, std::vector<vec3>(5), {});
  mesh.user_geometry_add_vertex({1, 0, 0, 9});
  EXPECT_EQ(mesh.user_geometry_add_vertex({}), 1u);
  EXPECT_EQ(mesh._build(), 0);
  mesh.user_geometry_add_face32(0, 1, 2);
  EXPECT_EQ(mesh._build(), 0);
  EXPECT_EQ(mesh.get_num_vertices(), 5u);

  mesh.user_geometry_add_vertex({});
  EXPECT_EQ(mesh.user_geometry_set_vertex_uv0(2, {1, 2, 3, 4}), 1);
  EXPECT_EQ(mesh._build(), 1);
  EXPECT_EQ(faces_of(mesh), (Faces{{0, 1, 2}}));
  EXPECT_EQ(mesh.get_vertex(0)->position, vec4(1, 0, 0, 1));
  EXPECT_EQ(mesh.get_vertex(2)->uv0, vec4(1, 2, 3, 4));
  EXPECT_EQ(mesh.get_vertex_color(1), vec4(1, 1, 1, 1));
  EXPECT_EQ(mesh.user_geometry_set_vertex_position(0, {}), 0);
}

TEST(TextExport, AppendsCArraysAndDumpsToTheLog) {
  Mesh mesh;
  fill(mesh, kTriangle, {{0, 1, 2}});
  mesh.compute_faces_normal();
  mesh.set_vertex_uv(2, {0.25, 0.5, 0, 1}, 0);
  const test::TempDir dir;
  const std::string path = dir.write("mesh.c", "// before");
  ASSERT_EQ(mesh.export_to_c(path.c_str()), 1);
  EXPECT_THAT(test::read_file(path), testing::StartsWith("// before\ntypedef struct MeshVertexStruct {\n"));
  EXPECT_THAT(test::read_file(path),
              testing::EndsWith("\n\t{0.000000f,1.000000f,0.000000f,0.000000f,0.000000f,1.000000f,0.250000f,0.500000f},"
                                "\n};\n\nstatic MeshFace faces_list[] = {\n\t{0,1,2,0},\n};"));
  EXPECT_EQ(mesh.export_to_c(dir.path("missing/mesh.c").c_str()), 0);

  const test::LogCapture log;
  mesh.dump_all_vertices();
  mesh.dump_all_faces();
  EXPECT_TRUE(log.contains("vertex 1: <1.000 ; 0.000 ; 0.000>"));
  EXPECT_TRUE(log.contains("face 0: <0 ; 1 ; 2>"));
}

TEST(FaceOrder, MovesNormalsAndMaterialsAlongAndKeepsFacesInTheirSubset) {
  MeshTorus torus;
  torus.build();
  torus.compute_faces_normal();
  const Faces before = faces_of(torus);
  std::vector<vec4> normals;
  for (size_t i = 0; i < before.size(); ++i) {
    torus.set_face_material(i, i);
    normals.push_back(torus.get_face_normal(i));
  }
  torus.data().subsets = {{0, 299, 0}, {0, -1, 0}, {300, 799, 0}};

  ASSERT_EQ(torus.optimize_faces(1000), 1);
  const Faces after = faces_of(torus);
  EXPECT_NE(after, before);
  EXPECT_TRUE(std::ranges::is_permutation(after, before));
  for (size_t i = 0; i < after.size(); ++i) {
    const size_t origin = torus.data().get_face_materials()[i];
    ASSERT_EQ(after[i], before[origin]);
    ASSERT_EQ(torus.get_face_normal(i), normals[origin]);
    ASSERT_EQ(i < 300, origin < 300);
  }
}

TEST(Voxels, CoverTheSurfaceAndNothingElse) {
  const struct {
    vec3 size;
    float precision;
    size_t voxels;
  } cases[] = {
      {{1, 1, 1}, 0, 5 * 5 * 5 - 3 * 3 * 3}, {{1, 2, 1}, 0, 5 * 3 * 5 - 3 * 1 * 3}, {{1, 1, 1}, 0.6f, 7 * 7 * 7 - 1}};
  for (const auto& c : cases) {
    MeshBox box;
    box.set_build_params(4, 4, 4, 1, 1, 1);
    box.build();
    ASSERT_EQ(box.voxelize(c.size.x, c.size.y, c.size.z, c.precision), 1);
    EXPECT_EQ(box.get_num_vertices(), 8 * c.voxels);
    EXPECT_EQ(box.get_num_faces(), 12 * c.voxels);
  }

  // Of the 4 × 4 cells of its box, this triangle reaches those with x + y <= 4.
  Mesh mesh;
  fill(mesh, {{0, 0, 0}, {3.2f, 0, 0}, {0, 3.2f, 0}}, {{0, 1, 2}});
  mesh.set_vertex_uv(1, {0.9f, 0.3f, 1, 1}, 0);
  ASSERT_EQ(mesh.voxelize(1, 1, 1, 0), 1);
  EXPECT_EQ(mesh.get_num_vertices(), 8u * 13);
  EXPECT_TRUE(near(mesh.get_vertex_position(0), {0.5, 0.5, 0.5, 1}));
  EXPECT_TRUE(near(mesh.get_vertex_uv(100, 0), {0.3f, 0.1f, 0, 1}));
  EXPECT_TRUE(near(mesh.get_face_normal(12), {1, 0, 0, 0}));
}

TEST(Mesh, OrderingWithoutTrianglesLeavesTheLibraryUnopened) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // a process of its own, in which nothing opened it yet
  const auto leaves_it = [] {
    MeshPQTorus knot;
    knot.build();
    const bool refused = knot.optimize_faces(32) == 0;
    return refused && !dlopen("libmeshoptimizer.so.2d", RTLD_LAZY | RTLD_NOLOAD);
  };
  EXPECT_EXIT(std::_Exit(leaves_it()), testing::ExitedWithCode(1), "");
}

TEST(Voxels, OfAnUnusableSizeLeaveTheMesh) {
  MeshBox box;
  box.build();
  for (const float size : {0.0f, -1.0f, NAN, INFINITY, 1e-4f, 1e-30f})
    EXPECT_EQ(box.voxelize(size, size, size, 0), 0) << size;
  box.set_face_indexes(0, 0, 1, 144);
  EXPECT_EQ(box.voxelize(1, 1, 1, 0), 0);
  EXPECT_EQ(box.optimize_faces(32), 0);
  EXPECT_EQ(box.get_num_vertices(), 144u);
}

}  // namespace
}  // namespace tvc
