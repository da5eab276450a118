// A scripted scene run as a demo of the SDK: what it is told of the run.

#include "tests/sdk/runtime/sdk_fixture.h"

namespace {

using testing::HasSubstr;

class ScriptedDemo : public SdkTest {
 protected:
  ScriptedDemo() {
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

}  // namespace
