#include "sdk/runtime/shared_block.h"
#include "tests/sdk/runtime/sdk_fixture.h"
#include "tests/support/zip_archive.h"

namespace {

using testing::HasSubstr;

class ScriptedRun : public SdkTest {
 protected:
  ScriptedRun() { QZ.demo_width = QZ.demo_height = -1; }

  static std::string run(const char* code) {
    qz::app_set_param_str("demo_name", code);
    return printed([] { EXPECT_EQ(qz::run_demo(nullptr, nullptr), 1); });
  }

  static constexpr const char* kScene = R"(<tarvon><window name="w" width="80" height="60"/>
    <script name="init" run_mode="INIT" filename="init.lua"/><script name="frame" run_mode="FRAME" filename="frame.lua"/>
  </tarvon>)";
};

TEST_F(ScriptedRun, TheClockStartsWhenARegisteredSceneSaysThatItIsReady) {
  dir.write("main.xml", kScene);
  dir.write("init.lua", "drawn = 0 tv_app.set_data_str('qz_scene_status', 'loading')");
  dir.write("frame.lua", R"(drawn = drawn + 1 io.write("[", drawn, "]") io.flush()
    if drawn == 2 then tv_app.set_data_str('qz_scene_status', 'initialization_done') end)");
  add_demo("mine", "main.xml");
  qz::app_set_param_1i("max_frames", 3);
  qz::init(nullptr);

  EXPECT_THAT(run("mine"), testing::AllOf(testing::StartsWith("[1][2][3][4][5][ Demo"), HasSubstr(": 80x60\n")));
  EXPECT_EQ(QZ.benchmark.demo_name, "mine");
  EXPECT_FALSE(qz_shmem_any_demo_is_running());
}

TEST_F(ScriptedRun, NothingOfOneSceneIsLeftForTheNext) {
  const std::string frame = "tv_app.set_data_str('qz_scene_status', 'initialization_done')";
  test::write_zip(dir.path("first.zip"),
                  {{"main.xml", kScene}, {"init.lua", "tv_app.stop_demo()"}, {"frame.lua", frame}});
  dir.write("second/main.xml", kScene);
  dir.write("second/init.lua", "io.write('status: ', tv_app.get_data_str128('qz_scene_status') or '', '.') io.flush()");
  dir.write("second/frame.lua", frame);
  add_demo("first", "first.zip");
  add_demo("second", "second/main.xml");
  qz::app_set_param_1i("max_frames", 2);
  qz::init(nullptr);

  EXPECT_THAT(run("first"), HasSubstr("demo stopped."));
  EXPECT_THAT(run("second"), testing::StartsWith("status: .[ Demo Quick Stats ]"));
}

}  // namespace
