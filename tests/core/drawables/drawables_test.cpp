#include <gmock/gmock.h>

#include "core/drawables/graph2d.h"
#include "core/drawables/grid.h"
#include "core/drawables/model.h"
#include "core/drawables/particle_system.h"
#include "core/drawables/scene.h"
#include "core/drawables/spline.h"
#include "core/drawables/vertex_pool.h"
#include "core/drawables/wire_shapes.h"
#include "core/mesh/mesh.h"
#include "core/render/gpu_buffer.h"
#include "core/scene/camera.h"
#include "core/scene/material.h"
#include "tests/support/near.h"
#include "tests/support/recording_renderer.h"

namespace tvc {
namespace {

using test::near;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class Drawables : public ::testing::Test {
 protected:
  std::vector<Vertex> drawn(Node& node) {
    renderer.draws.clear();
    node.render(&renderer);
    std::vector<Vertex> vertices;
    for (const auto& draw : renderer.draws) vertices.insert(vertices.end(), draw.vertices.begin(), draw.vertices.end());
    return vertices;
  }

  std::vector<float> drawn_x(Node& node) {
    std::vector<float> xs;
    for (const Vertex& vertex : drawn(node)) xs.push_back(vertex.position.x);
    return xs;
  }

  test::RecordingRenderer renderer;
};

constexpr float kFourPoints[] = {1, 0, 0, 1, 2, 0, 0, 1, 3, 0, 0, 1, 4, 0, 0, 1};

TEST_F(Drawables, PolylineCopiesAndDrawsOnlyWhatExists) {
  Polyline line;
  ASSERT_TRUE(line.initialize(4, 7));
  EXPECT_EQ(line.get_polyline_data()->get_primitive_type(), PRIMITIVE_LINES);
  line.set_vertices_position(kFourPoints, 2, 3);
  line.set_vertices_color(kFourPoints, 3, 1);
  EXPECT_FALSE(line.set_vertex_position(4, {}));
  EXPECT_THAT(drawn_x(line), ElementsAre(0, 0, 1, 2));
  EXPECT_EQ(line.get_vertex_color(3), vec4(1, 0, 0, 1));

  line.set_vertex_start_offset(1);
  line.set_vertex_end_offset(1);
  EXPECT_THAT(drawn_x(line), ElementsAre(0, 1));
  line.set_vertex_end_offset(9);
  EXPECT_THAT(drawn_x(line), IsEmpty());
  line.set_vertex_draw_range(3, 100);
  EXPECT_THAT(drawn_x(line), ElementsAre(2));
}

TEST_F(Drawables, WideLineContinuesItsEnds) {
  Polyline line;
  EXPECT_EQ(line.wideline_add_point({}, kWhite), -1);
  ASSERT_TRUE(line.wideline_initialize(&renderer, 3, 2));
  std::vector<int> results;
  for (float x : {1, 2, 5, 6}) results.push_back(line.wideline_add_point(vec3(x, 0, 0), kWhite));
  EXPECT_THAT(results, ElementsAre(-1, 3, 4, -1));
  EXPECT_THAT(drawn_x(line), ElementsAre(0, 1, 2, 5, 8));
  line.wideline_reset_points();
  EXPECT_THAT(drawn_x(line), IsEmpty());
}

TEST_F(Drawables, ShapesFollowTheirParametersWithoutABuild) {
  Line line;
  EXPECT_THAT(drawn_x(line), ElementsAre(-5, 5));
  line.set_end_position(2, 0, 0);
  EXPECT_THAT(drawn_x(line), ElementsAre(-5, 2));

  Circle circle;
  circle.set_params(Circle::kPlaneYZ, 2, 2, 1, 1, 1, 1);
  ASSERT_EQ(drawn(circle).size(), 6u);
  EXPECT_TRUE(near(drawn(circle)[1].position, vec3(0, -1, std::sqrt(3.0f))));

  Sphere sphere;
  sphere.set_position(1, 2, 3);
  sphere.update_radius(4);
  Box box;
  box.update_size_from_bv(sphere.bounding_volume_get());
  EXPECT_EQ(drawn(box).size(), 24u);
  EXPECT_TRUE(near(box.get_absolute_bounding_box_size(), vec3(8, 8, 8)));
  EXPECT_TRUE(near(box.get_absolute_bounding_volume_center(), vec3(1, 2, 3)));

  // Five lines along Z and three along X, of which four are the border and two the axes.
  Grid grid;
  grid.set_num_subdiv(4, 2);
  for (const auto& [main, other, lines] :
       {std::tuple(true, true, 8u), {false, true, 8u}, {true, false, 6u}, {false, false, 0u}}) {
    grid.set_display_lines_options(main, other);
    EXPECT_EQ(drawn(grid).size(), 2 * lines);
  }
}

TEST_F(Drawables, GraphDrawsItsAxesAndCurvesAndFreesThem) {
  Ref<Graph2d> graph = make_ref<Graph2d>();
  graph->set_x_axis_positions(vec3(3, 0, 0), vec3(9, 0, 0));
  EXPECT_EQ(graph->create_curve(0), nullptr);
  graph->create_curve(2)->set_vertex_position(1, vec3(7, 0, 0));
  graph->set_curve_color(5, 1, 0, 0, 1);
  EXPECT_THAT(drawn_x(*graph), ElementsAre(3, 9, 0, 0, 0, 7));
  graph.reset(&renderer);
  EXPECT_EQ(renderer.count("vertex_buffer_gcore_kill"), 2);
}

TEST_F(Drawables, SplineTakesTimeFirst) {
  MiniSpline spline;
  vec4 value(9, 9, 9, 9);
  spline.get_value(0, value.ptr());
  EXPECT_EQ(value, vec4());
  spline.add_keyframe(0, 0, 0, 0);
  EXPECT_TRUE(spline.set_keyframe(spline.add_keyframe(0, 0, 0, 0), 2, 2, 4, 6));
  EXPECT_FALSE(spline.set_keyframe(2, 0, 0, 0, 0));
  spline.get_value(1, value.ptr());
  EXPECT_EQ(value, vec4(1, 2, 3, 1));
}

TEST_F(Drawables, PoolIsMappedBeforeItsFirstDraw) {
  VertexPool pool;
  ASSERT_TRUE(pool.init_pool(3, false, 4));
  pool.vertices_position_from_vec4_buffer(&renderer, kFourPoints, 4);
  EXPECT_EQ(pool.get_mapped_vertex(0), nullptr);
  ASSERT_NE(pool.map_vertex_buffer_v2(&renderer), nullptr);
  EXPECT_EQ(pool.get_mapped_vertex(3), nullptr);
  pool.get_mapped_vertex(2)->position.x = 9;
  pool.vertices_position_from_vec4_buffer(&renderer, kFourPoints + 12, 1);
  pool.unmap_vertex_buffer(&renderer);
  EXPECT_THAT(drawn_x(pool), ElementsAre(4, 2, 9));

  pool.set_render_start_offset(1);
  pool.set_render_num_vertices(100);
  EXPECT_THAT(drawn_x(pool), ElementsAre(2, 9));
}

TEST_F(Drawables, PoolWithSeparateArraysRefusesInterleavedAccess) {
  VertexPool pool;
  ASSERT_TRUE(pool.init_pool(2, true, 3));
  const double values[] = {1, 2, 3, 4};
  pool.vertices_position_from_vec4d_buffer(&renderer, values, 1);
  EXPECT_THAT(
      std::vector(static_cast<float*>(pool.get_position_ptr()), static_cast<float*>(pool.get_position_ptr()) + 6),
      ElementsAre(1, 2, 3, 0, 0, 0));
  EXPECT_FALSE(pool.set_vertex_position_fast(0, {}));
  pool.map_vertex_buffer_v2(&renderer);
  EXPECT_EQ(pool.get_mapped_vertex(0), nullptr);
}

TEST_F(Drawables, PoolKeepsItsSourceAliveAndStaysInsideIt) {
  Ref<GpuBuffer> buffer = make_ref<GpuBuffer>();
  buffer->alloc(&renderer, GPU_BUFFER_VERTEX, BUFFER_USAGE_STATIC_DRAW, 2 * sizeof(Vertex), nullptr);
  VertexPool small, large;
  small.init_pool(2, false, 4);
  large.init_pool(3, false, 4);
  small.vertices_position_from_vec4_buffer(&renderer, kFourPoints, 2);
  EXPECT_FALSE(large.vertices_to_gpu_buffer(&renderer, buffer.get()));
  EXPECT_TRUE(small.vertices_to_gpu_buffer(&renderer, buffer.get()));
  small.set_vertex_position(1, {});
  EXPECT_TRUE(small.vertices_from_gpu_buffer(&renderer, buffer.get()));
  EXPECT_EQ(small.get_vertex_position(1).x, 2);

  large.set_vertex_source(buffer.get());
  EXPECT_EQ(buffer.reset(&renderer), 1);
  EXPECT_EQ(drawn(large).size(), 2u);
  large.cleanup(&renderer);
  EXPECT_FALSE(large.get_vertex_pool_data()->is_external_vb_source());
}

TEST_F(Drawables, EmitterCarriesFractionsOverAndStopsAtTheBudget) {
  ParticleSystem system;
  EXPECT_FALSE(system.initialize_v2(60, 2));
  ASSERT_TRUE(system.initialize(60));
  system.initialize(5);
  system.set_particle_lifetime(10);
  ParticleEmitter* emitter = system.create_emitter();
  system.update(0.01f);
  EXPECT_EQ(system.get_num_alive_particles(), 0u);
  for (int step = 1; step < 100; ++step) system.update(0.01f);
  EXPECT_EQ(drawn(system).size(), 50u);

  emitter->set_particle_rate(1e30f);
  system.update(1);
  EXPECT_EQ(system.get_num_alive_particles(), 60u);
  system.update_particles_lifetime(10);
  EXPECT_THAT(drawn(system), IsEmpty());
  system.update(1);
  EXPECT_EQ(system.get_num_alive_particles(), 60u);
}

TEST_F(Drawables, ParticlesFallAndShrink) {
  ParticleSystem system;
  system.initialize_v2(1, 4);
  system.set_particle_lifetime(3);
  ParticleEmitter* emitter = system.create_emitter();
  emitter->set_position(7, 0, 0);
  emitter->set_spawn_positions({}, {});
  emitter->set_particle_speed(0);
  system.create_action()->set_gravity({0, -2, 0});
  ParticleAction* size = system.create_action();
  size->set_action_type(ParticleAction::kSize);
  size->add_size(1);
  size->add_size(10);

  for (const auto& [y, expected_size] : {std::pair(-2, 10), std::pair(-6, 7)}) {
    system.update(1);
    const Vertex particle = drawn(system).at(0);
    EXPECT_TRUE(near(particle.position, vec3(7, y, 0)));
    EXPECT_NEAR(particle.uv0.x, expected_size, 1e-4f);
  }
}

TEST_F(Drawables, ModelSortsItsMeshesAndForgetsThoseThatLeft) {
  Model model;
  for (float opacity : {1.0f, 0.5f, 0.9f}) {
    Mesh* mesh = model.create_mesh();
    mesh->alloc_geometry(3, 1);
    mesh->add_material(new Material);
    mesh->get_material_by_index(0)->set_opacity(opacity);
    model.add_child(mesh);
  }
  model.update_meshes_lists(0.9f);
  EXPECT_EQ(model.get_num_opaque_meshes(), 2u);
  model.render_transparent_meshes(&renderer);
  model.render_transparent_mesh(1, &renderer);
  ASSERT_EQ(renderer.draws.size(), 1u);
  EXPECT_EQ(renderer.draws[0].geometry, node_cast<Mesh>(model.get_child(1))->get_data());

  model.remove_child(model.get_child(0), &renderer);
  model.render_opaque_meshes_geometry(&renderer);
  EXPECT_EQ(renderer.draws.size(), 2u);
}

TEST_F(Drawables, SceneHandsOverAModelAndReleasesTheRest) {
  Scene* scene = SceneMgr::get()->create_scene();
  Model* model = scene->model_create();
  const Ref<Camera> camera(scene->camera_create());
  scene->add_node(camera.get());
  scene->add_node(camera.get());
  EXPECT_EQ(scene->get_node(camera->getid()), camera.get());
  EXPECT_TRUE(scene->model_remove(model));
  EXPECT_EQ(scene->model_get_by_index(0), nullptr);

  SceneMgr::get()->kill_scene(&renderer, scene);
  EXPECT_EQ(camera->get_ref(), 1);
  EXPECT_EQ(model->release(&renderer), 0);
}

}  // namespace
}  // namespace tvc
