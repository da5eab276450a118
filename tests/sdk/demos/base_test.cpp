// The demo base class, its resources, the logo and the off-screen target, seen through the triangle demo.

#include <gmock/gmock.h>

#include <cstdlib>

#include "core/mesh/generators/sphere.h"
#include "core/render/gpu_program_mgr.h"
#include "core/render/renderer.h"
#include "core/render/texture_mgr.h"
#include "engine/host_api/app.h"
#include "sdk/data_library/mesh_records.h"
#include "sdk/demos/triangle_gl.h"
#include "tests/support/demo_rig/demo_rig.h"
#include "tests/support/log_capture.h"
#include "tests/support/paths.h"

namespace test {
namespace {

using testing::HasSubstr;

constexpr Rgb kGrey{51, 51, 51};

class DemoBase : public testing::Test, public DemoRig {
 protected:
  DemoBase() { QZ.render_osi = false; }
};

TEST_F(DemoBase, TheTriangleSpansTheWindowAlsoAfterAResize) {
  ASSERT_TRUE(start("triangle-gl", 300, 300));
  EXPECT_FALSE(demo().resize());
  for (int size : {300, 600}) {
    resize(size, size);
    frame();
    EXPECT_EQ(pixel(size / 2, size * 2 / 3), (Rgb{85, 85, 85})) << "the centre of gravity";
    EXPECT_GT(pixel(2, size - 1).r, 245);
    EXPECT_GT(pixel(size / 2, 3).g, 245);
    EXPECT_GT(pixel(size - 3, size - 1).b, 245);
    EXPECT_EQ(pixel(size / 4 - 3, size / 2), kGrey);
  }
}

TEST_F(DemoBase, TooOldAContextIsRefusedWithAMessage) {
  setenv("MESA_GL_VERSION_OVERRIDE", "3.1", 1);
  QZ.demo_code = "pyrotex-gl";
  testing::internal::CaptureStderr();
  EXPECT_FALSE(start("pyrotex-gl", 32, 32));
  EXPECT_THAT(test::captured_stderr_lines(),
              HasSubstr("[pyrotex-gl] - OpenGL 3.2 required but not supported by your system (GL_VERSION: 3.1)."));
}

TEST_F(DemoBase, TheLogoIsUprightScaledAndAddedToTheScene) {
  QZ.app_logo_img = add_image("logo.png", 1, {{0, 0, 200, 0}, {0, 0, 200, 0}, {100, 0, 0, 255}, {100, 0, 0, 255}});
  QZ.app_logo_width = QZ.app_logo_height = 10;
  QZ.app_logo_pos_offset_x = 5;
  QZ.app_logo_pos_offset_y = 80;
  QZ.dpi_scaling = 2;
  ASSERT_TRUE(start("triangle-gl", 200, 200));
  frame();  // The logo covers x from 10 to 30 and y from 20 to 40.
  EXPECT_EQ(pixel(10, 25), (Rgb{0, 0, 200}));
  EXPECT_EQ(pixel(29, 35), (Rgb{151, 51, 51}));
  for (auto [x, y] : {std::pair{9, 25}, {30, 25}, {20, 19}, {20, 40}}) EXPECT_EQ(pixel(x, y), kGrey) << x << ' ' << y;

  demo().hud.osi_enabled = false;
  frame();
  EXPECT_EQ(pixel(10, 25), kGrey);
}

TEST_F(DemoBase, AMissingLogoStopsTheDemoAndIsNamed) {
  QZ.app_logo_img = "absent.png";
  testing::internal::CaptureStdout();
  EXPECT_FALSE(start("triangle-gl", 32, 32));
  EXPECT_THAT(test::captured_stdout(), HasSubstr("absent.png"));
}

TEST_F(DemoBase, OffScreenFramesGoToTheTargetAndLeaveTheWindowBlack) {
  QZ.offscreen = QZ.render_osi = true;
  ASSERT_TRUE(start("triangle-gl", 300, 300));
  frame();
  EXPECT_EQ(pixel(150, 200), kBlack);
  EXPECT_EQ(pixel(250, 5), kBlack);
  demo().renderer->gpu_render_target_bind(demo().offscreen.target());
  EXPECT_EQ(pixel(150, 200), (Rgb{85, 85, 85}));
  demo().renderer->gpu_render_target_unbind(demo().offscreen.target());

  resize(200, 150);
  frame();
  EXPECT_EQ(demo().width, 200);
  EXPECT_EQ(demo().offscreen.target()->width, 300) << "it keeps the size that it was made with";
}

TEST_F(DemoBase, TheWheelLastsOneFrameForTheSceneAndTheDisplay) {
  struct WheelReader : QZ_Demo_TriangleGL {
    bool demo_render_frame(double) override { return scene.push_back(mouse_wheel), true; }
    void demo_osi_imgui() override { display.push_back(mouse_wheel); }
    std::vector<int> scene, display;
  };
  QZ.render_osi = true;
  ASSERT_TRUE(start(std::make_unique<WheelReader>(), 800, 400));
  demo().mouse_wheel = -1;
  frame();
  frame();
  const auto& reader = static_cast<WheelReader&>(demo());
  EXPECT_THAT(reader.scene, testing::ElementsAre(-1, 0));
  EXPECT_THAT(reader.display, testing::ElementsAre(-1, 0));
}

TEST_F(DemoBase, AScriptedBenchmarkIsReadyWhenItSaysSoOrSaysNothing) {
  const auto ready_and_warned = [] {
    QZ_Demo_TriangleGL demo;
    demo.demo_type = qz::kScriptedDemo;
    demo.benchmark_id = 1;
    const bool ready = demo.is_initialization_done();
    return std::pair(ready, demo.scene_status_missing);
  };
  EXPECT_EQ(ready_and_warned(), std::pair(true, true));
  tve_app_set_data_str("qz_scene_status", "loading");
  EXPECT_EQ(ready_and_warned(), std::pair(false, false));
  tve_app_set_data_str("qz_scene_status", "ok initialization_done");
  EXPECT_EQ(ready_and_warned(), std::pair(true, false));
}

TEST_F(DemoBase, ThePoolsAreBoundedAndEmptiedAtTheEnd) {
  const size_t textures = tvc::TextureMgr::get()->get_num_resources();
  const size_t programs = tvc::GpuProgramMgr::get()->get_num_resources();
  ASSERT_TRUE(start("triangle-gl", 32, 32));
  DemoResources& resources = demo().resources;
  EXPECT_FALSE(resources.gpu_program_create_portable("broken", {"void main() {}"}, {"nonsense"}));
  EXPECT_FALSE(resources.texture_pool_create_2d_rgba_u8_from_file("absent.png"));
  for (size_t i = 0; i < DemoResources::kTextureSlots; ++i) ASSERT_TRUE(resources.texture_pool_create_2d_rgba_u8(1, 1));
  EXPECT_FALSE(resources.texture_pool_create_1d_rgba_u8(1));
  EXPECT_EQ(resources.texture_pool_get_available_index(), DemoResources::kNoIndex);
  stop();
  EXPECT_EQ(tvc::TextureMgr::get()->get_num_resources(), textures);
  EXPECT_EQ(tvc::GpuProgramMgr::get()->get_num_resources(), programs);
}

// A picture that decodes but that the renderer refuses takes no slot and leaves no texture: here the decode bound is
// dropped, as where a driver refuses less than its limits say, and the picture is wider than the renderer takes.
TEST_F(DemoBase, ATextureThatTheRendererRefusesTakesNoSlot) {
  ASSERT_TRUE(start("triangle-gl", 32, 32));
  tvc::TextureMgr::get()->forget_texture_limits(demo().getR());
  const TempDir folder;
  std::string tga("\0\0\2\0\0\0\0\0\0\0\0\0\x20\x4e\1\0\x18\0", 18);  // 20000 x 1, BGR
  tga.append(3 * 20000, '\x7f');
  const std::string wide = folder.write("wide.tga", tga);
  DemoResources& resources = demo().resources;
  const size_t textures = tvc::TextureMgr::get()->get_num_resources();
  const size_t slot = resources.texture_pool_get_available_index();
  const LogCapture log;
  EXPECT_FALSE(resources.texture_pool_create_2d_rgba_u8_from_file(wide.c_str()));
  EXPECT_TRUE(log.contains("2D texture loading failed (texture size must be <= ")) << log.text();
  EXPECT_EQ(resources.texture_pool_get_available_index(), slot);
  EXPECT_EQ(tvc::TextureMgr::get()->get_num_resources(), textures);
}

TEST_F(DemoBase, AProgramReportsItsBuildLogUnderItsOwnTitle) {
  // A program found in the driver's cache is not compiled, and has no log.
  setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
  ASSERT_TRUE(start("triangle-gl", 32, 32));
  DemoResources& resources = demo().resources;
  // Reading a variable that was never written only warns.
  constexpr const char* kWarned = "void main() { vec4 unset; FragColor = unset; }";
  const auto build = [&](const char* pixel_stage, const ProgramLog& shader_log) {
    testing::internal::CaptureStdout();
    const bool built = resources.gpu_program_create_portable("probe", {"void main() { gl_Position = vec4(0.0); }"},
                                                             {pixel_stage}, shader_log);
    return std::pair(built, test::captured_stdout());
  };
  const ProgramLog titled{.title = "- probe GPU program"};
  const auto [warned, warnings] = build(kWarned, titled);
  EXPECT_TRUE(warned);
  EXPECT_THAT(warnings, testing::ContainsRegex("^- probe GPU program info log: .*unset"));

  const auto [broken, errors] = build("nonsense", titled);
  EXPECT_FALSE(broken);
  EXPECT_THAT(errors, testing::StartsWith("- probe GPU program info log: ")) << "errors are reported alike";

  // The log alone is written only while the engine runs, which it does not here.
  EXPECT_EQ(build(kWarned, {.title = "- probe GPU program", .log_only = true}), std::pair(true, std::string()));
  EXPECT_EQ(build(kWarned, {}), std::pair(true, std::string())) << "a program without a title is silent";
}

TEST_F(DemoBase, MeshesAreListedAndTurnedUpright) {
  QZ_Demo_TriangleGL owner;
  DemoResources& resources = owner.resources;
  tvc::Mesh* sphere = resources.create_mesh_sphere(1, 4, 4);
  const MeshVertexStruct vertex{1, 2, 3, 0, 0, 1, 0.25f, 0.5f};
  const MeshFaceStruct face{};
  tvc::Mesh* mesh = resources.create_mesh_from_data(&vertex, 1, &face, 1, 1, 10, 100, true);
  EXPECT_EQ(mesh->get_vertex_position(0), tvc::vec4(1, 30, -200, 1));
  EXPECT_EQ(mesh->get_vertex_normal(0), tvc::vec4(0, 1, 0, 0));
  const MeshFaceStruct beyond{0, 1, 0, 0};
  EXPECT_EQ(resources.create_mesh_from_data(&vertex, 1, &beyond, 1, 1, 1, 1, false), nullptr);

  EXPECT_TRUE(resources.remove_mesh(sphere));
  EXPECT_FALSE(resources.mesh_kill(sphere));
  EXPECT_EQ(resources.get_mesh(0), mesh);
  EXPECT_GT(sphere->get_num_faces(), 0u) << "it is the caller's now";
  sphere->release(nullptr);
}

}  // namespace
}  // namespace test
