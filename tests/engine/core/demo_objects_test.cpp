// What the engine core makes and keeps for scripts, and that it all goes when the demo ends.

#include <gmock/gmock.h>

#include "core/drawables/model.h"
#include "core/mesh/mesh.h"
#include "core/render/mega_geometry.h"
#include "core/render/vertex_buffer.h"
#include "core/scene/material_mgr.h"
#include "engine/core/core3d.h"
#include "engine/core/default_nodes.h"
#include "engine/core/demo_state.h"
#include "engine/core/event_queues.h"
#include "engine/core/geometry_registry.h"
#include "engine/core/mesh_alloc_params.h"
#include "engine/core/model_loading.h"
#include "engine/core/scene_data.h"
#include "engine/core/shared_variables.h"
#include "engine/core/window3d.h"
#include "tests/support/engine/test_engine.h"
#include "tests/support/paths.h"

namespace tve {
namespace {

TEST(DemoObjects, AModelGetsTheAllocationParametersAndItsMaterialsBecomeReachable) {
  const test::TempDir dir;
  test::Engine engine;
  ASSERT_TRUE(engine.start_scene(test::scene(test::script("FRAME", ""))));
  dir.write("a.mtl", "newmtl red\nKd 1 0 0\n");
  dir.write("a.obj", "mtllib a.mtl\nusemtl red\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
  const std::string folder = dir.path();

  for (const bool separate : {true, false}) {
    engine.core().mesh_alloc_params().set_mesh_vertex_alloc_params_use_separate_arrays(separate);
    const auto model = load_model3d(engine.core(), "a.obj", {folder.c_str(), folder.c_str()});
    ASSERT_TRUE(model);
    EXPECT_EQ(tvc::node_cast<tvc::Mesh>(model->get_child(0))->data().has_separate_vertex_arrays(), separate);

    const int material = tvc::MaterialMgr::get()->get_resource_ids().back();
    EXPECT_TRUE(engine.core().update_scenegraph_material_texture_nodes());
    EXPECT_TRUE(engine.window()->fetch_TVC_material(material));
  }
  EXPECT_FALSE(load_model3d_obj(engine.core(), nullptr, {}));
}

TEST(DemoObjects, NothingOfADemoEntersTheNext) {
  test::Engine engine;
  Core3D& core = engine.core();
  ASSERT_TRUE(engine.start_scene(test::scene(test::script("FRAME", ""))));
  const int material = scene_graph_create_default_node_material(*core.get_scene_data())->getid();
  ASSERT_TRUE(tvc::MaterialMgr::get()->get_resource(material));
  const int buffer = core.geometries().vertex_buffer_add(std::make_unique<tvc::VertexBuffer>())->getid();
  const int geometry = core.geometries().mega_geometry_add(std::make_unique<tvc::MegaGeometry>())->getid();
  core.demo_state().get<std::string>() = "kept by a host function";
  core.events().post_signal(1);
  core.shared_variables().create("variable");

  // As a host does it, which leaves no window to free the geometry with.
  core.kill_all_window3d();
  EXPECT_TRUE(core.geometries().vertex_buffer_get(buffer));
  engine.restart();

  EXPECT_FALSE(tvc::MaterialMgr::get()->get_resource(material));
  EXPECT_FALSE(core.geometries().vertex_buffer_get(buffer));
  EXPECT_FALSE(core.geometries().mega_geometry_kill(geometry));
  EXPECT_EQ(core.demo_state().get<std::string>(), "");
  EXPECT_EQ(core.events().get_signal(), 0);
  EXPECT_FALSE(core.shared_variables().kill("variable"));
}

}  // namespace
}  // namespace tve
