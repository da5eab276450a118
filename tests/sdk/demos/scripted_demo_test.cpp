// A scripted scene run as a demo of the SDK: what it is told of the run.

#include "sdk/demos/scripted_demo.h"
#include "engine/core/app_engine.h"
#include "sdk/runtime/demo_create_params.h"
#include "sdk/runtime/scene_loading.h"
#include "tests/sdk/runtime/sdk_fixture.h"

namespace {

using testing::HasSubstr;

class ScriptedDemo : public SdkTest {
 protected:
  ScriptedDemo() {
    // The scanner's plug-in, where a program finds it. A bare name would rely on the search path of whoever calls
    // dlopen, and under the address sanitizer that is the sanitizer's library.
    std::filesystem::create_symlink(test::build_path("bin/dylibs"), dir.path("dylibs"));
    QZ.demo_width = QZ.demo_height = -1;
    dir.write("main.xml", R"(<tarvon><window name="w" width="80" height="60"/>
      <script name="init" run_mode="INIT" filename="init.lua"/></tarvon>)");
    dir.write("init.lua", R"(
      local app = tv_app
      io.write("[", app.get_data_str128("run_mode"), " preset=", app.get_data_int("benchmark_preset"),
               " webcam=", app.get_data_str128("webcam_resolution"), " scanner=", app.get_data_int("artifact_scanner"),
               " target=", app.get_data_int("artifact_scanner_rtid"), "]\n")
      io.flush()
      app.set_data_str("qz_scene_status", "initialization_done"))");
    add_demo("scene", "main.xml");
    qz::app_set_param_1i("max_frames", 2);
  }

  std::string run() {
    qz::app_set_param_str("demo_name", "scene");
    qz::init(nullptr);
    return printed([] { EXPECT_EQ(qz::run_demo(nullptr, nullptr), 1); });
  }
};

TEST_F(ScriptedDemo, APlainRunIsADemoAndLearnsWhichTargetIsScanned) {
  QZ.artifact_scanner = true;
  EXPECT_THAT(run(), testing::ContainsRegex("\\[demo preset=0 webcam=p720 scanner=1 target=[1-9][0-9]*\\]\n"));
}

// Without the scanner there is no target, whose id would be that of nothing.
TEST_F(ScriptedDemo, ABenchmarkSaysSoAndTheWebcamKeepsItsResolution) {
  qz::app_set_param_bool("benchmark_enabled", true);
  qz::app_set_param_bool("benchmark_display_score", false);
  qz::app_set_param_str("webcam_resolution", "p1080");
  EXPECT_THAT(run(), HasSubstr("[benchmark preset=0 webcam=p1080 scanner=0 target=0]\n"));
}

// Drivers make any forward-compatible context a core one, whatever profile was asked for.
TEST_F(ScriptedDemo, TheContextHasTheProfileThatTheScenesWindowAsksFor) {
  for (const auto& [profile, expected] : {std::pair{"0", "(Compatibility Profile)"}, {"1", "(Core Profile)"}}) {
    dir.write("main.xml", std::string(R"(<tarvon><window name="w" width="80" height="60" gl_version_major="4"
      gl_version_minor="5" gl_core_profile=")") +
                              profile + R"("/>
      <script name="init" run_mode="INIT" filename="init.lua"/></tarvon>)");
    dir.write("init.lua", R"(io.write("[", tv_renderer.get_api_version(), "]\n") io.flush())");
    EXPECT_THAT(run(), HasSubstr(expected)) << "gl_core_profile=" << profile;
  }
}

/// The context that the demo asks for, before its window exists.
QZ_DemoCreateParams context_for(const std::string& scene_path) {
  qz::init(nullptr);
  EXPECT_TRUE(TVE->core3d_start());
  EXPECT_EQ(qz_tve_demo_load_scene({.filename = scene_path}), 1);
  QZ_Demo_Tarvon demo;
  demo.demo_init_create_params();
  return demo.create_params;
}

TEST_F(ScriptedDemo, TheScenesWindowChoosesTheContextUnlessTheParametersDo) {
  dir.write("context.xml", R"(<tarvon><window name="w" gl_version_major="4" gl_version_minor="3" gl_core_profile="1"
    vk_max_concurrent_frames="3"/></tarvon>)");
  QZ.demo_opengl_version_minor = 0;
  QZ.opengl_core_profile_set = true;
  const QZ_DemoCreateParams context = context_for(dir.path("context.xml"));
  EXPECT_EQ(context.gl_version_major, 4);
  EXPECT_EQ(context.gl_version_minor, 0);
  EXPECT_FALSE(context.core_profile);
  EXPECT_EQ(context.vk_max_concurrent_frames, 3);
}

TEST_F(ScriptedDemo, ASceneWithoutAWindowAsksForOpenGl21) {
  dir.write("empty.xml", "<tarvon/>");
  const QZ_DemoCreateParams context = context_for(dir.path("empty.xml"));
  EXPECT_EQ(context.gl_version_major, 2);
  EXPECT_EQ(context.gl_version_minor, 1);
  EXPECT_FALSE(context.core_profile);
}

}  // namespace
