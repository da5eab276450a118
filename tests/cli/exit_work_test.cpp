// What the libraries that a demo or a user brings get to do when pyrotex ends.

#include "tests/support/exit_work.h"
#include "tests/cli/program_fixture.h"

#include <filesystem>

namespace {

using ExitWork = ProgramTest;

TEST_F(ExitWork, ADemosLibraryAndAPluginDoTheirExitWorkAndThePluginIsStoppedOnce) {
  bin.add_plugin(test::kExitWorkPlugin);
  const test::TempDir output;
  const std::string scene = output.write("main.xml", "<tarvon><window name='w' width='160' height='120'/>" +
                                                         test::exit_work_scripts(output) + "</tarvon>");
  test::Process pyrotex(command("--demofile " + scene));
  EXPECT_EQ(pyrotex.wait(), 0) << pyrotex.output();
  test::expect_library_exit_work(output);
  EXPECT_EQ(test::plugin_calls(pyrotex.errors()), "initialize start stop terminate destroy exit work");
}

TEST_F(ExitWork, APluginIsStartedOnceWhateverRuns) {
  bin.add_plugin(test::kExitWorkPlugin);
  // A built-in demo that is not a fur test keeps the plug-ins of the SDK.
  for (const char* arguments : {"--demolist", "--demo no-such-demo"}) {
    SCOPED_TRACE(arguments);
    test::Process pyrotex(command(arguments));
    pyrotex.wait();
    EXPECT_EQ(test::plugin_calls(pyrotex.errors()), "initialize start stop terminate destroy exit work");
  }
}

TEST_F(ExitWork, APluginThatOnlyASceneLoadsIsStoppedAndDestroyedOnce) {
  // Under the Bullet 3 plug-in's file name alone, which no part of the program loads but a script.
  bin.add_plugin(test::kExitWorkPlugin);
  std::filesystem::rename(bin.path("dylibs/plugin_tvc_cuda_x64.so"), bin.path("dylibs/plugin_tvc_bullet3_x64.so"));
  const test::TempDir output;
  const std::string scene =
      output.write("main.xml",
                   "<tarvon><window name='w' width='160' height='120'/><script run_mode='INIT'><raw_data>"
                   "assert(tv_utils.preload_plugin('bullet3') == 1) tv_app.stop_demo()</raw_data></script></tarvon>");
  test::Process pyrotex(command("--demofile " + scene + " --max-frames 5"), {"EXIT_WORK_PLUGIN_NAME=Bullet3"});
  EXPECT_EQ(pyrotex.wait(), 0) << pyrotex.output() << pyrotex.errors();
  EXPECT_EQ(test::plugin_calls(pyrotex.errors()), "initialize start stop terminate destroy exit work");
}

TEST_F(ExitWork, TheArtifactScannerIsStartedAndStoppedOnce) {
  bin.add_plugin(test::kMarkingScanner);
  test::Process pyrotex(command("--demo pyrotex-gl --artifact-scanner --max-frames 3"));
  EXPECT_EQ(pyrotex.wait(), 0) << pyrotex.output();
  EXPECT_EQ(test::plugin_calls(pyrotex.errors(), "ArtifactScanner"), "initialize start stop terminate");
}

}  // namespace
