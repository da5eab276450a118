#include "engine/core/window3d.h"

#include <GL/gl.h>
#include <gmock/gmock.h>

#include <thread>

#include "core/mesh/generators/box.h"
#include "core/render/render_window.h"
#include "core/render/renderer.h"
#include "core/runtime/plugin_mgr.h"
#include "engine/core/kernel.h"
#include "engine/core/scene_data.h"
#include "tests/support/engine/test_engine.h"
#include "tests/support/x_window.h"

namespace tve {
namespace {

using test::scene;
using test::script;
using testing::ElementsAre;

int gl_integer(GLenum name) {
  GLint value = -1;
  glGetIntegerv(name, &value);
  return value;
}

TEST(Window3D, KnowsItsFrameRateAfterTheFirstSecond) {
  Window3D window;
  for (int i = 0; i < 3; ++i) window.update_elapsed_time(0.25);
  EXPECT_EQ(window.get_fps_cur(), -1);
  window.update_elapsed_time(0.25);
  EXPECT_EQ(window.get_fps_cur(), 4);
  for (int i = 0; i < 8; ++i) window.update_elapsed_time(0.125);
  EXPECT_EQ(window.get_fps_cur(), 8);
  EXPECT_EQ(window.get_fps_avg(), 6);
}

TEST(Window3D, PassesItsRequestOnToTheRenderer) {
  const test::XWindow native(48, 32);
  unsigned long handle = native.id();
  test::Engine engine;
  const int id = engine->core3d_create_window3d_v3(nullptr, native.display(), &handle, false, -1, 48, 32, 32, 24, "", 3,
                                                   3, true, false, false, false, true, 3, nullptr);
  ASSERT_NE(id, 0);

  const tvc::RenderWindowData& data = engine->core3d_get_render_window(id)->data;
  EXPECT_EQ(data.depth_bits, 24);
  EXPECT_EQ(data.gpu_index, 0u) << "there is no fourth GPU";
  EXPECT_TRUE(data.vsync && data.double_buffer && !data.software_renderer);
  EXPECT_EQ(gl_integer(GL_CONTEXT_PROFILE_MASK), GL_CONTEXT_CORE_PROFILE_BIT);
  EXPECT_EQ(engine->core3d_get_window3d_from_handle(native.display(), &handle), id);
}

TEST(Window3D, AFailedCreationLeavesNothingLoaded) {
  const test::XWindow native(16, 16);
  unsigned long handle = native.id();
  test::Engine engine;
  const int plugins = tvc::PluginMgr::get()->get_num_plugins();
  const Window3DDesc good{.display = native.display(), .native_window = &handle, .width = 16, .height = 16};

  Window3DDesc no_renderer = good;
  no_renderer.renderer_file = "no_such_renderer.so";
  Window3DDesc no_window = good;
  no_window.native_window = nullptr;
  for (const Window3DDesc& desc : {no_renderer, no_window}) {
    EXPECT_EQ(engine->core3d_create_window3d(desc), 0);
    EXPECT_EQ(tvc::PluginMgr::get()->get_num_plugins(), plugins);
  }
  EXPECT_NE(engine->core3d_create_window3d(good), 0);
}

TEST(Window3D, TwoWindowsOfOneThreadEachGetTheirOwnContextBack) {
  test::Engine engine;
  ASSERT_TRUE(engine.start_scene(scene(R"(<window width="16" height="16"/><window width="16" height="16" layer="1"/>)" +
                                       script("INIT", "x = 1"))));
  for (const int index : {0, 1}) {
    engine.window(index)->apply_ctx(true);
    glClearStencil(10 + index);
  }
  for (const int index : {0, 1, 0}) {
    engine.window(index)->apply_ctx(true);
    EXPECT_EQ(gl_integer(GL_STENCIL_CLEAR_VALUE), 10 + index);
  }
}

TEST(Window3D, AResizeFromTheEventThreadReachesTheRendererInTheNextFrame) {
  test::Engine engine;
  ASSERT_TRUE(engine.start_scene(scene(script("SIZE", "print('resized')"))));
  std::thread([&] { engine->core3d_update_window_size(engine.window_id(), 40, 30); }).join();
  EXPECT_EQ(engine.window()->get_width(), 40);
  EXPECT_EQ(engine.window()->get_render_window()->get_width(), 64);

  engine.frames(2);
  EXPECT_EQ(engine.window()->get_render_window()->get_width(), 40);
  EXPECT_THAT(engine.take_prints(), ElementsAre("resized"));
}

TEST(Window3D, TypedLookUpsTestTheTypeAndSeeOtherWindowsNodesFromTheNextFrame) {
  test::Engine engine;
  ASSERT_TRUE(engine.start_scene(scene(script("INIT", "x = 1"))));
  auto* box = new tvc::MeshBox;
  const int id = Kernel::get()->get_scene_data()->create_node<SceneNodeMesh>(box)->getid();
  EXPECT_EQ(Kernel::get()->fetch_TVC_mesh(id), box);
  const Window3D& window = *engine.window();
  EXPECT_EQ(window.fetch_TVC_mesh(id), nullptr);

  engine.frames();
  EXPECT_EQ(window.fetch_TVC_mesh(id), box);
  EXPECT_EQ(window.fetch_TVC_object(id), box);
  EXPECT_EQ(window.fetch_TVC_texture(id), nullptr);
  EXPECT_EQ(window.fetch_TVC_object(window.getid()), nullptr);
}

}  // namespace
}  // namespace tve
