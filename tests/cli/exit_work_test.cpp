// What the libraries that a demo or a user brings get to do when pyrotex ends.

#include "tests/support/exit_work.h"
#include "tests/cli/program_fixture.h"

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
  EXPECT_EQ(test::plugin_calls(pyrotex.errors()), "initialize start stop terminate exit work");
}

TEST_F(ExitWork, APluginIsStartedOnceWhateverRuns) {
  bin.add_plugin(test::kExitWorkPlugin);
  // A built-in demo that is not a fur test keeps the plug-ins of the SDK.
  for (const char* arguments : {"--demolist", "--demo no-such-demo"}) {
    SCOPED_TRACE(arguments);
    test::Process pyrotex(command(arguments));
    pyrotex.wait();
    EXPECT_EQ(test::plugin_calls(pyrotex.errors()), "initialize start stop terminate exit work");
  }
}

}  // namespace
