#include <chrono>
#include <filesystem>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "tests/cli/program_fixture.h"

namespace {

using testing::AllOf;
using testing::ContainsRegex;
using testing::HasSubstr;
using testing::IsSupersetOf;
using testing::Not;
using testing::StartsWith;
using Pyrotex = ProgramTest;

/// Without the fur, which takes a software renderer seconds for each frame.
const std::string kLightRun = "--demo pyrotex-gl --width 160 --height 120 --pyrotex-render-furry-object 0 ";

TEST_F(Pyrotex, ExplainsItselfWithoutStartingAnything) {
  EXPECT_EQ(output_of("--version"), "2.11.0.4\n");
  EXPECT_THAT(output_of(""), AllOf(StartsWith("Brantel Pyrotex v2.11.0.4\n" + std::string(44, '=') + "\n"),
                                   testing::EndsWith("Try 'pyrotex --help' for more information\n")));

  const std::string help = output_of("--demo pyrotex-gl -h");
  EXPECT_THAT(help, AllOf(HasSubstr("...\n\nOptions:\n--help\t\t\t\tprint all options\n"), HasSubstr("(or 100%)\n"),
                          HasSubstr("--msaa value\t\t\tset the number of samples for\n\t\t\t\tMSAA (0 or 1: off)\n"
                                    "\t\t\t\tValues: 0, 1, 2, 4 or 8\n"),
                          HasSubstr("\t\t\t\tValues: none, grey, sepia, red, green, blue, yellow, orange, purple or "
                                    "cobaltblue\n")));
  EXPECT_THAT(help,
              HasSubstr("--width value\t\t\tset the width in pixels of the 3D window\n\t\t\t\tValues: 1 to 65535\n"));
  for (const char* slip : {"%%", "scannner", "dynanic"}) EXPECT_THAT(help, Not(HasSubstr(slip)));
  int listed = 0;
  for (size_t at = 0; (at = help.find("\n--", at + 1)) != help.npos;) ++listed;
  EXPECT_EQ(listed, 71);
  EXPECT_FALSE(std::filesystem::exists(bin.path("_pyrotex_log.txt")));
}

// The two streams have writers of their own; on one terminal, or one pipe, their lines keep the order they came in.
TEST_F(Pyrotex, AnErrorComesBeforeWhatFollowsItWhereBothStreamsGoToOneFile) {
  const std::string expected =
      "pyrotex: Bad value for the option --width: '--help' is not used (1 to 65535)\n2.11.0.4\n";
  for (int run = 0; run < 30; ++run) {
    test::Process shell({"sh", "-c", "exec \"$0\" --width --help -v 2>&1", bin.program()});
    ASSERT_EQ(shell.wait(), 0);
    ASSERT_EQ(shell.output(), expected) << "run " << run;
  }
}

TEST_F(Pyrotex, PrintsItsReports) {
  EXPECT_EQ(output_of("--demolist"), R"(Demos list:
"pyrotex-gl" : GPU stress test - OpenGL 3.2
"pyrotex-vk" : GPU stress test - Vulkan
"pyrotex-knot-gl" : GPU stress test - OpenGL 3.2
"pyrotex-knot-vk" : GPU stress test - Vulkan
Bye.

)");
  const std::pair<const char*, const char*> reports[] = {
      {"--glversion", "^\\[ OpenGL info ]\nGL_VERSION: [2-4]\\.[^\n]+\nBye"},
      {"--glinfo", "^\\[ OpenGL info ]\nGL_VENDOR: [^\n]+\nGL_RENDERER: [^\n]+\nGL_VERSION: "},
      {"--glinfo-all",
       "\n# of OpenGL extensions: [1-9][0-9]+\n  GL_.*\nhardware limits\n.*  GL_MAX_TEXTURE_SIZE : [1-9][0-9]+ 0 0 "
       "0\n"},
      {"--vkinfo --glvendor",
       "^\\[ Vulkan info ]\n- # of devices: [1-9]\n- \\[device 0]\n - name: .*[0-9]\n\n\\[ OpenGL info ]\n"},
      {"--vkinfo-all",
       "\n1/ Extensions\n.*\n  VK_KHR_surface\n.*\n- \\[ device 0 ]\n.*  -> robustBufferAccess: 1\n.*"
       "  -> maxComputeWorkGroupSize: \\[[0-9]+ ; [0-9]+ ; [0-9]+]\n"},
      {"--vkinfo-extension VK_KHR_driver_properties --gpu-index 0",
       "info ]\n- \\[device 0].*\n  -> driverName: [A-Za-z]"},
      // A heap's size is given in MB; lavapipe's lies between 1 GB and 1 TB.
      {"--vkinfo-all", "\n - memory heaps: [1-9]\n  - heap 1: [0-9]{4,6} MB\n"},
      // Of other extensions, the report can only tell whether the device has them.
      {"--vkinfo-extension VK_KHR_swapchain",
       "\n - API version: [^\n]+\n - VK_KHR_swapchain is supported; its properties are not known to this report\n"},
      {"--vkinfo-extension VK_nothing_at_all",
       "\n - API version: [^\n]+\n - VK_nothing_at_all \\*\\*\\*not supported\\*\\*\\*\n"},
      {"--gpuinfo --load-plugin-gpumon 0", "^GPU monitoring plugin not loaded\nBye"},
      {"--glnvarchinfo",
       "^\\[ OpenGL info ]\nNVIDIA architecture: not known, the GPU is not an NVIDIA one \\(GL_VENDOR: [^\n]+\\)\nBye"},
  };
  for (const auto& [options, pattern] : reports) EXPECT_THAT(output_of(options), ContainsRegex(pattern)) << options;
  const Outcome without_display = run("--glinfo", {"DISPLAY"});
  EXPECT_EQ(without_display.status, 0);
  EXPECT_THAT(without_display.errors,
              StartsWith("pyrotex: glinfo: cannot open default display!\npyrotex: OpenGL plugin not loaded.\n"));
}

TEST_F(Pyrotex, FailsWithStatusOneAndSaysWhy) {
  expect_failure("--demo nothing", "pyrotex: Invalid demo (nothing).\n");
  // The file is tried first, and the name decides.
  expect_failure("--demo nothing --demofile " + bin.program(),
                 "Invalid demo (" + bin.program() +
                     "): a file is run only without --demo, and no demo is named nothing (--demolist lists them).\n");
  expect_failure("--demo nothing --demofile /no/such/main.xml",
                 "Invalid demo (/no/such/main.xml): no such file, and no demo is named nothing (--demolist lists");
  expect_failure("--demofile /no/such/main.xml", "pyrotex: Invalid demo (/no/such/main.xml): no such file.\n");
  expect_failure("--demofile " + bin.path(), "): a folder, not a file.\n");
  // llvmpipe's images are at most 16384 pixels a side.
  expect_failure(
      "--demo pyrotex-vk --width 20000 --height 100 --max-frames 1",
      "ERROR: unable to start Vulkan on this display.\npyrotex: The window cannot be drawn: a window of 20000 x 100 "
      "pixels is larger than GPU 0 draws with Vulkan, 16384 x 16384 at most.\n");
  // Nothing to do is a run that could not start; reports are something to do.
  const std::string no_demo = "pyrotex: No demo to run: give --demo NAME (--demolist lists them) or --demofile FILE.\n";
  expect_failure("--max-time 2", no_demo);
  expect_failure("--demofile", "pyrotex: The option --demofile needs a value (filename)\n" + no_demo);
  expect_failure("--vkinfo-extension", "pyrotex: The option --vkinfo-extension needs a value (name)\n" + no_demo);
  expect_failure(kLightRun, "cannot open default display!\n", {"DISPLAY"});
  expect_failure(kLightRun + "--x11-display-name :31999", "cannot open display :31999\n");
  expect_failure(kLightRun, "ERROR: unable to start OpenGL",
                 {"__GLX_VENDOR_LIBRARY_NAME=mesa", "LIBGL_DRIVERS_PATH=/nowhere"});
  expect_failure("--demo pyrotex-gl --p2160",
                 "Preset:2160 - benchmark resolution (3840x2160) is larger than desktop size (");
  expect_failure("--check-new-version", "The check for a new version failed");
  EXPECT_FALSE(std::filesystem::exists(bin.path("_scores.csv")));
}

// No thread can have a stack larger than the address space that the process may take: the render thread does not
// start, which is told in tarvon's way instead of ending the program by SIGABRT. The sanitizers' builds reserve
// terabytes of address space for their shadow memory, so under such a limit they would not start at all.
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
TEST_F(Pyrotex, ARenderThreadThatCannotStartIsToldInALineAndFailsTheRun) {
  std::vector<std::string> limited = {"prlimit", "--as=16000000000", "--stack=32000000000"};
  const std::vector<std::string> pyrotex = command(kLightRun + "--max-frames 1");
  limited.insert(limited.end(), pyrotex.begin(), pyrotex.end());
  test::Process process(limited);
  EXPECT_EQ(process.wait(), 1);
  EXPECT_EQ(process.errors(), "pyrotex: Unable to start the render thread: Resource temporarily unavailable.\n");
  EXPECT_FALSE(std::filesystem::exists(bin.path("_scores_maxframes.csv")));
}
#endif

TEST_F(Pyrotex, TheWindowRendersOnTheConnectionBegunAtTheStartAndARunWithoutOneBeginsNone) {
  const test::AuditedDisplay server;
  for (const auto& [arguments, connections] : {
           std::pair{kLightRun + "--max-frames 1", 1},
           // Nothing is readied for OpenGL.
           {"--demo pyrotex-vk --width 160 --height 120 --pyrotex-render-furry-object 0 --max-frames 1", 1},
           {"--demo missing", 0},
           {"--demolist", 0},
       }) {
    SCOPED_TRACE(arguments);
    test::Process pyrotex(command(arguments), server.environment());
    pyrotex.wait();
    EXPECT_EQ(server.connections_of(pyrotex.id()), connections) << pyrotex.errors();
  }
}

TEST_F(Pyrotex, ANumberOfTheOpenGlVersionGivenAloneMakesOneVersionWithTheDemosOwn) {
  const std::string kVersions = "does not exist: there are 1.0 to 1.5, 2.0 to 2.1, 3.0 to 3.3 and 4.0 to 4.6";
  EXPECT_THAT(output_of(kLightRun + "--max-frames 1 --opengl-ver-major 2"),
              HasSubstr("The minor version 2 of pyrotex-gl is not used with --opengl-ver-major 2 (OpenGL 2.2 " +
                        kVersions + "): 2.0 is asked for.\n"));
  const test::TempDir demo;
  const auto scene = [&](const char* version) {
    demo.write("main.xml", std::string("<tarvon><window name='w' ") + version +
                               "/><script run_mode='INIT'><raw_data>x = 1</raw_data></script></tarvon>");
    return " --width 160 --height 120 --max-frames 1 --demofile " + demo.path("main.xml");
  };
  EXPECT_THAT(output_of("--opengl-ver-major 3" + scene("gl_version_major='4' gl_version_minor='6'")),
              HasSubstr("The minor version 6 of the scene's window is not used with --opengl-ver-major 3 (OpenGL 3.6 " +
                        kVersions + "): 3.0 is asked for.\n"));
  EXPECT_THAT(output_of("--opengl-ver-minor 6" + scene("gl_version_major='3' gl_version_minor='3'")),
              HasSubstr("Bad value for the option --opengl-ver-minor: '6' is not used (OpenGL 3.6 " + kVersions +
                        "; 3 is the major version of the scene's window)\n"));
  // A valid version, and a Vulkan window, which asks for none, are taken in silence.
  EXPECT_THAT(output_of("--opengl-ver-minor 5" + scene("gl_version_major='4' gl_version_minor='6'")),
              Not(HasSubstr("is not used")));
  EXPECT_THAT(output_of("--opengl-ver-minor 6" + scene("renderer_type='Vulkan2'")), Not(HasSubstr("does not exist")));
}

/// The frame rates of a row, in the order of the summary's line.
std::string figures_of(const Row& row) {
  return row.at("min_fps") + " / " + row.at("avg_fps") + " / " + row.at("max_fps") + "\n";
}

TEST_F(Pyrotex, ALimitEndsTheRunAndAddsARow) {
  const std::string by_frames_output = output_of(
      kLightRun +
      "--max-frames 3 --msaa 4 --width 640x480 --demofile /no/such/file --pyrotex-bkg-img /no.png --gpu-index 4 "
      "--opengl-ver-minor 6");
  EXPECT_THAT(by_frames_output,
              AllOf(HasSubstr("Bad value for the option --width: '640x480' is not used (1 to 65535)\n"),
                    HasSubstr("Background image error: /no.png cannot be opened; the demo's own is drawn.\n"),
                    // Alone, the minor number goes with the demo's own major one.
                    HasSubstr("Bad value for the option --opengl-ver-minor: '6' is not used (OpenGL 3.6 does not "
                              "exist: there are 1.0 to 1.5, 2.0 to 2.1, 3.0 to 3.3 and 4.0 to 4.6; 3 is the major "
                              "version of pyrotex-gl)\n"),
                    HasSubstr("There is no GPU 4 for OpenGL: GPU 0 draws.\n"),
                    HasSubstr("- demo                 : Pyrotex (GL) (built-in: YES)\n"),
                    HasSubstr("- resolution           : 160x120\n- antialiasing         : 4X MSAA\n"
                              "- frames               : 3\n")));
  output_of(kLightRun + "--max-frames 1 --offscreen");
  const std::vector<Row> by_frames = read_csv(bin.path("_scores_maxframes.csv"));
  ASSERT_EQ(by_frames.size(), 2u);
  EXPECT_THAT(by_frames[0], IsSupersetOf(Row{{"demo", "pyrotex-gl"},
                                             {"width", "160"},
                                             {"height", "120"},
                                             {"fullscreen", "NO"},
                                             {"antialiasing", "4X MSAA"},
                                             {"max_frames", "3"}}));
  EXPECT_THAT(by_frames[1].at("api_version"), StartsWith("OpenGL "));
  EXPECT_THAT(by_frames_output, HasSubstr("- FPS (min/avg/max)    : " + figures_of(by_frames[0])));
  // A run far shorter than a second has the milliseconds that the statistics give.
  std::smatch duration;
  ASSERT_TRUE(std::regex_search(by_frames_output, duration, std::regex("- duration +: ([0-9]+) ms")));
  EXPECT_GT(std::stod(duration[1]), 0);
  EXPECT_EQ(std::stod(by_frames[0].at("duration")), std::stod(duration[1]) / 1000);
  EXPECT_THAT(output_of(kLightRun + "--max-frames 1 --pyrotex-bkg-img " + bin.path("keys.conf")),
              HasSubstr("/keys.conf cannot be read: "))
      << "a file that is no picture";

  const std::string by_time_output = output_of(kLightRun + "--max-time 0.5 --print-render-speed");
  EXPECT_THAT(by_time_output, StartsWith("frame 1 ; FPS: 0 ; dt: "));
  const std::vector<Row> by_time = read_csv(bin.path("_scores_maxtime.csv"));
  ASSERT_EQ(by_time.size(), 1u);
  EXPECT_EQ(by_time[0].at("max_time"), "0.5");
  EXPECT_THAT(by_time_output, HasSubstr("- FPS (min/avg/max)    : " + figures_of(by_time[0])));
  const double seconds = std::stod(by_time[0].at("frames")) / std::stod(by_time[0].at("avg_fps"));
  EXPECT_TRUE(seconds > 0.45 && seconds < 0.6) << seconds;
  EXPECT_FALSE(std::filesystem::exists(bin.path("_scores.csv")));
}

TEST_F(Pyrotex, AScoreFileThatCannotBeWrittenFailsTheRun) {
  const std::string file = bin.path("_scores_maxframes.csv");
  test::with_unwritable_file(file, [&](const char* obstacle, const char* reason) {
    SCOPED_TRACE(obstacle);
    expect_failure(kLightRun + "--max-frames 1", "The score file " + file + " cannot be written: " + reason + ".\n");
    EXPECT_EQ(output_of(kLightRun + "--max-frames 1 --disable-traces"), "") << "no score files were asked for";
  });
}

TEST_F(Pyrotex, DisabledTracesLeaveNoOutputAndNoFiles) {
  EXPECT_EQ(output_of(kLightRun + "--max-frames 1 --disable-traces"), "");
  for (const auto& file : std::filesystem::directory_iterator(bin.path())) {
    EXPECT_THAT(file.path().filename(), Not(StartsWith("_")));
  }
}

TEST_F(Pyrotex, ABenchmarkEndsByItselfWithoutAScoreBox) {
  const std::string output = output_of(kLightRun + "--benchmark --duration-ms 500 --no-score-box");
  const std::vector<Row> rows = read_csv(bin.path("_scores.csv"));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].at("duration"), "500");
  EXPECT_THAT(output,
              HasSubstr("- SCORE                : " + rows[0].at("score") + "\n- duration             : 500 ms ("));
  EXPECT_THAT(output, HasSubstr("- FPS (min/avg/max)    : " + figures_of(rows[0])));
  EXPECT_THAT(rows[0].at("avg_fps"), testing::MatchesRegex("[0-9]+\\.[0-9]{6}"));
}

TEST_F(Pyrotex, ABenchmarkHasAFixedWindowThatShowsItsScoreUntilItIsClosed) {
  test::Desktop desktop;
  test::Process pyrotex(command(kLightRun + "--benchmark --max-frames 2 --print-render-speed"), desktop.environment());
  const std::string window = desktop.wait_for_window("^Brantel Pyrotex 2.11.0.4 - . Pyrotex .GL. . - [0-9]+ FPS");
  EXPECT_THAT(desktop.shell("xprop -id " + window + " WM_NORMAL_HINTS"), HasSubstr("maximum size: 160 by 120"));
  ASSERT_TRUE(prints(pyrotex, "- SCORE                : 2\n"));
  // The seconds that the score box is seen for print no speed lines after the statistics.
  std::this_thread::sleep_for(std::chrono::milliseconds(2200));
  desktop.focus(window);
  EXPECT_TRUE(pyrotex.is_running());
  desktop.close(window);
  EXPECT_EQ(pyrotex.wait(), 0);
  const std::string output = pyrotex.output();
  EXPECT_THAT(output.substr(output.find("[ Demo Quick Stats ]")), Not(HasSubstr("frame "))) << output;
  EXPECT_EQ(read_csv(bin.path("_scores_maxframes.csv")).size(), 1u);
}

TEST_F(Pyrotex, TheWindowTakesKeysAndANewSizeAndEscapeEndsTheRun) {
  test::Desktop desktop;
  // The limit ends a run whose Escape is lost on a loaded machine, which the score file then tells.
  test::Process pyrotex(command(kLightRun + "--max-time 30"), desktop.environment());
  const std::string window = desktop.wait_for_window("FPS");
  desktop.focus(window);
  desktop.xdotool("windowsize --sync " + window + " 200 150 key i");
  desktop.wait_for_window(", time: [0-9]+ sec");  // The title says what the hidden display does not.
  desktop.xdotool("key Escape");
  EXPECT_EQ(pyrotex.wait(), 0);
  EXPECT_THAT(pyrotex.output(), HasSubstr("- resolution           : 200x150\n"));
  EXPECT_FALSE(std::filesystem::exists(bin.path("_scores_maxtime.csv"))) << "the limit was not reached";
}

TEST_F(Pyrotex, FullScreenCoversTheDesktop) {
  test::Desktop desktop;
  output_of(kLightRun + "--fullscreen --max-time 2", desktop.environment());
  EXPECT_THAT(
      read_csv(bin.path("_scores_maxtime.csv")),
      testing::ElementsAre(IsSupersetOf(Row{{"fullscreen", "YES"}, {"width", std::to_string(desktop.kWidth)}})));
}

TEST_F(Pyrotex, EndsAtOnceWhenItsXConnectionOrItsWindowIsLost) {
  // The fur takes a software renderer seconds a frame, so that the connection goes while the driver is busy with it.
  for (const std::string demo : {"pyrotex-gl", "pyrotex-vk"}) {
    for (const test::LostWindow& loss : test::kLostWindows) {
      SCOPED_TRACE(demo + ", " + loss.name);
      test::Desktop desktop;
      test::Process pyrotex(command("--demo " + demo + " --width 320 --height 240 --max-time 1000"),
                            desktop.environment());
      const std::string window = desktop.wait_for_window("FPS");
      loss.take(desktop, window);
      EXPECT_EQ(pyrotex.wait(), 1) << pyrotex.errors();
      const std::string line = loss.line(desktop) + ": ending at once\\.\n";
      EXPECT_THAT(pyrotex.errors(), testing::ContainsRegex(line));
      const std::string log = test::read_file(bin.path("_pyrotex_log.txt"));
      EXPECT_THAT(log, testing::ContainsRegex(line + "$"));
      EXPECT_EQ(log.find("ending at once"), log.rfind("ending at once")) << "one line";
      EXPECT_FALSE(std::filesystem::exists(bin.path("_scores_maxtime.csv"))) << "no score for frames not shown";
    }
  }
}

/// The first lines of the statistics that a run prints, as the console shows them: the log stamps each line.
constexpr const char* kPrintedStats = "[ Demo Quick Stats ]\n- demo ";

TEST_F(Pyrotex, ConsoleOutputGoesToNoFileWhenTheStandardStreamsAreClosed) {
  const test::TempDir demo;
  demo.write("main.xml",
             "<tarvon><window name='w'/><script run_mode='INIT'><raw_data>io.write('written by io.write')"
             "</raw_data></script></tarvon>");
  test::Process pyrotex(test::with_closed_streams(
      command("--width 160 --height 120 --max-frames 2 --demofile " + demo.path("main.xml"))));
  EXPECT_EQ(pyrotex.wait(), 0);
  EXPECT_THAT(test::read_file(bin.path("_pyrotex_log.txt")), HasSubstr("\t[info ] [ Demo Quick Stats ]\n"));
  EXPECT_EQ(test::files_holding(bin, kPrintedStats), "");
  EXPECT_EQ(test::files_holding(bin, "written by io.write"), "");
}

struct SdkDemo : ProgramTest {
  SdkDemo() : ProgramTest("sdk-demo") {}
};

TEST_F(SdkDemo, ConsoleOutputGoesToNoFileWhenTheStandardStreamsAreClosed) {
  test::Process demo(test::with_closed_streams(command("triangle-gl demo_width=96 max_frames=2")));
  EXPECT_EQ(demo.wait(), 0);
  EXPECT_THAT(test::read_file(bin.path("_sdk_demo_log.txt")), HasSubstr("\t[info ] [ Demo Quick Stats ]\n"));
  EXPECT_EQ(test::files_holding(bin, kPrintedStats), "");
}

TEST_F(SdkDemo, RunsACodeWithParametersOfEveryType) {
  const Outcome outcome =
      run("triangle-gl demo_width=96 max_frames=2 render_osi=false dpi_scaling=1.5 app_name=Mine colour=1");
  EXPECT_EQ(outcome.status, 0);
  EXPECT_THAT(outcome.errors, StartsWith("sdk-demo: colour=1 is ignored"));
  EXPECT_THAT(outcome.output, HasSubstr("- resolution           : 96x720\n"));
  EXPECT_THAT(test::read_file(bin.path("_sdk_demo_log.txt")), HasSubstr("Mine (Tarvon engine) started ok."));
  expect_failure("nothing", "Invalid demo (nothing).");
  // pyrotex takes no such width: its option names the limit.
  expect_failure("triangle-gl demo_width=100000 demo_height=120 max_frames=1",
                 "Unable to create the 3D window.\nsdk-demo: Unable to create a window of 100000 x 120 pixels: each "
                 "side is 1 to 65535.\n");
}

TEST_F(SdkDemo, ScoreRowsNameTheVendorOnBothApis) {
  output_of("triangle-gl max_time=1 demo_width=64 demo_height=64");
  output_of("triangle-vk max_time=1 demo_width=64 demo_height=64");
  const std::vector<Row> rows = read_csv(bin.path("_scores_maxtime.csv"));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].at("vendor"), "Mesa/X.org");
  EXPECT_THAT(rows[1].at("api_version"), StartsWith("Vulkan "));
  // Lavapipe's vendor id is Mesa's own.
  EXPECT_EQ(rows[1].at("vendor"), "Mesa");
}

}  // namespace
