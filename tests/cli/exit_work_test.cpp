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
  // The start-up initialises and starts a plug-in twice.
  EXPECT_THAT(test::plugin_calls(pyrotex.errors()), testing::EndsWith(" start stop terminate exit work"));
}

}  // namespace
