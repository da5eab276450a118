// Nothing may pile up from frame to frame, or from scene to scene.

#include <gtest/gtest.h>

#include <lua.hpp>

#include "core/render/gpu_program_mgr.h"
#include "core/render/texture_mgr.h"
#include "core/runtime/plugin_mgr.h"
#include "core/scene/material_mgr.h"
#include "engine/core/core3d.h"
#include "engine/core/default_nodes.h"
#include "engine/core/window3d.h"
#include "tests/support/engine/test_engine.h"
#include "tests/support/heap.h"
#include "tests/support/paths.h"

namespace tve {
namespace {

using test::heap_bytes;
using test::scene;
using test::script;

TEST(LongRun, AHundredThousandFramesLeaveTheLuaStackAndTheHeapAsTheyWere) {
  const test::TempDir dir;
  dir.write("live.lua", "frames = frames + 1 return {}, 'results', frames");
  const std::string path = dir.write(
      "main.xml", scene(script("INIT", "frames = 0") + R"(<script name="live" run_mode="FRAME" filename="live.lua"/>)" +
                        script("FRAME", "error({})") + script("FRAME2", "return 1, 2, 3")));
  test::Engine engine;
  engine->set_state_quit_demo_at_first_error(false);
  ASSERT_TRUE(engine.start_scene_file(path));
  auto* L = static_cast<lua_State*>(engine.window()->get_lua_master_state());

  // Presenting is most of a frame's cost on a software renderer, so only some frames do it.
  const auto heap_after = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      engine->core3d_execute_script_command("return frames", SCRIPT_LANGUAGE_LUA);
      engine->lua_call_func("frames", true);
      engine->core3d_render_frame_v2(0, test::Engine::kFrameTime, i % 100 == 0);
    }
    lua_gc(L, LUA_GCCOLLECT);
    return heap_bytes();
  };
  const double settled = heap_after(1000);
  const double growth = heap_after(99'000) - settled;

  RecordProperty("growth_bytes", static_cast<int>(growth));
  EXPECT_LT(growth, 32'000) << "a third of a byte for each frame";
  EXPECT_EQ(lua_gettop(L), 0);
  EXPECT_TRUE(engine.run_lua("assert(frames == 100000)"));
}

TEST(LongRun, AHundredScenesInTurnLeaveNothingBehind) {
  // A 1 by 1 PPM image.
  const std::string xml = scene(R"(
    <texture><raw_data raw_data_size_bytes="14">50360a3120310a3235350aff8000</raw_data></texture>
    <gpu_program>
      <raw_data_vs>void main() { gl_Position = gl_Vertex; }</raw_data_vs>
      <raw_data_ps>void main() { gl_FragColor = vec4(1.0); }</raw_data_ps>
    </gpu_program>)" + script("INIT", "ballast = string.rep('x', 100000)") +
                                script("FRAME", "local t = {}"));
  test::Engine engine;
  const auto heap_after = [&](int scenes) {
    for (int i = 0; i < scenes; ++i) {
      EXPECT_TRUE(engine.start_scene(xml));
      SceneData& data = *engine.core().get_scene_data();
      engine.window()->add_scene_node(scene_graph_create_default_node_material(data));
      engine.window()->add_scene_node(scene_graph_create_default_node_mesh(data));
      scene_graph_create_default_node_camera(data);
      engine.frames(2);
      // Hosts end a demo in both ways.
      if (i % 2 == 0) engine->core3d_cleanup_scene3d(0);
      engine.restart();
      engine.clear_log();
    }
    return heap_bytes();
  };
  const double settled = heap_after(10);
  const int plugins = tvc::PluginMgr::get()->get_num_plugins();
  const double growth = heap_after(90) - settled;

  RecordProperty("growth_bytes", static_cast<int>(growth));
  EXPECT_LT(growth, 90 * 1000) << "a kilobyte for each scene";
  EXPECT_EQ(tvc::PluginMgr::get()->get_num_plugins(), plugins);
  EXPECT_EQ(tvc::TextureMgr::get()->get_num_resources(), 0u);
  EXPECT_EQ(tvc::GpuProgramMgr::get()->get_num_resources(), 0u);
  EXPECT_EQ(tvc::MaterialMgr::get()->get_num_resources(), 0u);
}

}  // namespace
}  // namespace tve
