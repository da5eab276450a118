#include <gmock/gmock.h>

#include <climits>
#include <functional>
#include <iterator>
#include <sstream>

#include "cli/apply_options.h"
#include "cli/command_line.h"
#include "cli/demos.h"
#include "cli/product.h"
#include "sdk/runtime/globals.h"
#include "sdk/runtime/registry.h"
#include "tests/support/local_server.h"
#include "tests/support/log_capture.h"

namespace {

using testing::internal::CaptureStderr;
using testing::internal::CaptureStdout;

cli::CommandLine parse(const std::string& line) {
  std::istringstream words("pyrotex " + line);
  return cli::CommandLine({std::istream_iterator<std::string>(words), {}});
}

TEST(CommandLine, OddArgumentsGetALineAndTheRestStillCounts) {
  CaptureStderr();
  const cli::CommandLine options = parse(
      "-width 1920 --fullscreen 1 -- - --h -d -w 640 --demo --help --msaa 8 "
      "--demofile \"a\"b --max-time 1 --max-time 0.25 --height");
  EXPECT_EQ(test::captured_stderr_lines(),
            "option(1) -width is not supported\noption(2) 1920 : unused parameter\n"
            "option(5) -- : unused parameter\noption(7) --h is not supported\n"
            "The option --height needs a value (1 to 65535)\n");
  EXPECT_TRUE(options.has("fullscreen") && options.has("demolist"));
  EXPECT_FALSE(options.has("help") || options.has("height"));
  EXPECT_EQ(options.integer("width"), 640);
  EXPECT_EQ(options.integer("msaa"), 8);
  EXPECT_EQ(options.real("max-time"), 0.25);
  EXPECT_EQ(options.text("demo"), "--help");
  EXPECT_EQ(options.text("demofile"), "a");
  EXPECT_TRUE(options.asks_for_a_report()) << "-d is --demolist";
  EXPECT_TRUE(parse("--vkinfo-extension VK_KHR_swapchain").asks_for_a_report());
  EXPECT_FALSE(parse("--max-time 2 --demofile x").asks_for_a_report());
}

TEST(CommandLine, AValueThatItsOptionCannotUseIsNamedAndNotUsed) {
  const std::pair<const char*, const char*> cases[] = {
      {"--msaa 4x", "--msaa: '4x' is not used (0, 1, 2, 4 or 8)"},
      {"--msaa 3", "--msaa: '3' is not used (0, 1, 2, 4 or 8)"},
      {"--width 640x480", "--width: '640x480' is not used (1 to 65535)"},
      {"--width 0", "--width: '0' is not used (1 to 65535)"},
      // X carries a window's sides in 16 bits.
      {"--height 65536", "--height: '65536' is not used (1 to 65535)"},
      {"--pyrotex-vram-test-gb 2GB", "--pyrotex-vram-test-gb: '2GB' is not used (0, 1, 2, 4, 6, 8, 10, 12, 16, 20"},
      {"--pyrotex-vram-test-gb 3", "--pyrotex-vram-test-gb: '3' is not used (0, 1, 2, 4,"},
      {"--max-frames ten", "--max-frames: 'ten' is not used (a whole number from 0 to 2147483647)"},
      {"--max-frames 1.5", "--max-frames: '1.5' is not used (a whole number from 0 to 2147483647)"},
      // Past the 32 bits in which an option holds its number.
      {"--max-frames 2147483648", "--max-frames: '2147483648' is not used (a whole number from 0 to 2147483647)"},
      {"--max-time 1000000000000000000000000000000000000000",
       "--max-time: '1000000000000000000000000000000000000000' is not used (a number from 0 to 3.402823466e+38)"},
      {"--max-time two", "--max-time: 'two' is not used (a number from 0 to"},
      {"--max-time -1", "--max-time: '-1' is not used (a number from 0 to"},
      {"--duration-ms 1s", "--duration-ms: '1s' is not used (a whole number from 0 to 2147483647)"},
      {"--vsync 2", "--vsync: '2' is not used (0 or 1)"},
      {"--gpu-index -2", "--gpu-index: '-2' is not used (a whole number from 0 to 2147483647)"},
      {"--opengl-ver-major 5", "--opengl-ver-major: '5' is not used (1 to 4)"},
      {"--opengl-ver-minor 7", "--opengl-ver-minor: '7' is not used (0 to 6)"},
      {"--opengl-ver-minor 2 --opengl-ver-major 2",
       "--opengl-ver-minor: '2' is not used (OpenGL 2.2 does not exist: there are 1.0 to 1.5, 2.0 to 2.1, 3.0 to "
       "3.3 and 4.0 to 4.6)"},
      {"--pyrotex-tint-color pink",
       "--pyrotex-tint-color: 'pink' is not used (none, grey, sepia, red, green, blue, "
       "yellow, orange, purple or cobaltblue)"},
      {"--clear-color none", "--clear-color: 'none' is not used (black, white, grey,"},
      {"--pyrotex-bkg-type cave", "--pyrotex-bkg-type: 'cave' is not used (-1 to 5)"},
      {"--pyrotex-bkg-type 6", "--pyrotex-bkg-type: '6' is not used (-1 to 5)"},
      {"--dpi-scaling 0.5", "--dpi-scaling: '0.5' is not used (a number from 1 to 3.402823466e+38)"},
      {"--vgl-load-factor 101", "--vgl-load-factor: '101' is not used (0 to 100)"},
      {"--vgl-load-mode fast", "--vgl-load-mode: 'fast' is not used (steady, linear, wavy, pstep or vpstep)"},
      {"--hw-refresh-interval-gui 0",
       "--hw-refresh-interval-gui: '0' is not used (a whole number from 1 to 2147483647)"},
      {"--demofile \"\"", "--demofile: '\"\"' is not used (filename)"},
  };
  for (const auto& [line, message] : cases) {
    CaptureStderr();
    parse(line);
    EXPECT_THAT(test::captured_stderr_lines(), testing::StartsWith(std::string("Bad value for the option ") + message))
        << line;
  }
  // What is not used leaves the option as if it had not been given.
  CaptureStderr();
  const cli::CommandLine options = parse("--msaa 8 --msaa 4x --max-time 2 --max-time 0,5 --width 640x480");
  test::captured_stderr_lines();
  EXPECT_EQ(options.integer("msaa"), 8);
  EXPECT_EQ(options.real("max-time"), 2);
  EXPECT_FALSE(options.has("width"));
  // The upper end that a refusal names is itself taken, in the form in which it is shown.
  CaptureStderr();
  const cli::CommandLine ends =
      parse("--max-time 3.402823466e+38 --dpi-scaling 15e-1 --max-frames 2147483647 --width 65535");
  EXPECT_EQ(test::captured_stderr_lines(), "");
  EXPECT_EQ(ends.real("max-time"), 3.402823466e+38);
  EXPECT_EQ(ends.real("dpi-scaling"), 1.5);
  EXPECT_EQ(ends.integer("max-frames"), 2147483647);
  EXPECT_EQ(ends.integer("width"), 65535);
}

TEST(Options, ReachTheirParameters) {
  const QZ_DemoParams& demo = QZ.demo_params;
  // One after the other, on the same state.
  const std::pair<const char*, std::function<bool()>> cases[] = {
      {"",
       [] {
         return !QZ.offscreen && !QZ.vsync_set && !QZ.opengl_core_profile_set && QZ.report_gpu_index == QZ.kAllGpus;
       }},
      {"--width 0 --height -3 --opengl-ver-minor 0",
       [] { return QZ.demo_width == 1280 && QZ.demo_height == 720 && QZ.demo_opengl_version_minor == 0; }},
      {"--vsync 1 --title-bar 0", [] { return QZ.vsync && !QZ.demo_has_title_bar; }},
      // Of a version that does not exist, the minor number is not used.
      {"--opengl-ver-major 3 --opengl-ver-minor 6",
       [] { return QZ.demo_opengl_version_major == 3 && QZ.demo_opengl_version_minor == 0; }},
      {"--opengl-ver-major 4 --opengl-ver-minor 6",
       [] { return QZ.demo_opengl_version_major == 4 && QZ.demo_opengl_version_minor == 6; }},
      {"--max-time 0.5 --msaa 4x", [] { return QZ.max_time == 0.5 && QZ.demo_msaa_samples != 4; }},
      {"--max-time 0.3", [] { return QZ.max_time == 0.3; }},  // not the float nearest to it
      {"--offscreen --gpu-log-data", [] { return QZ.offscreen && QZ.gpumon_log_data; }},
      {"--load-plugin-gpumon 0", [] { return !QZ.enable_plugin_gpumon; }},
      {"--hw-refresh-interval-gui 5", [] { return QZ.hw_monitor_interval_gui == 5; }},
      {"--hw-polling-interval-gui 6", [] { return QZ.hw_monitor_interval_gui == 6; }},
      {"--vgl-load-mode vpstep --vgl-load-factor 25",
       [] { return QZ.vgl_load_mode == 5 && QZ.vgl_load_factor_up == 0.25f; }},
      {"--vgl-load-mode wavy", [] { return QZ.vgl_load_mode == 3; }},
      {"--vgl-load-mode linear", [] { return QZ.vgl_load_mode == 2; }},
      {"--dpi-scaling 0.5", [] { return QZ.dpi_scaling == 1; }},
      {"--pyrotex-bg-type 2 --pyrotex-bkg-type 5", [&] { return demo.pyrotex_background_type == 2; }},
      {"--pyrotex-tint-color sepia --clear-color none",
       [&] { return demo.pyrotex_tint_color.z == 0.8f && demo.clear_color.w == 1; }},
      {"--pyrotex-vram-test-gb 0", [&] { return demo.pyrotex_vram_test && demo.pyrotex_vram_test_size_gb == 0; }},
      {"--artifact-scanner", [] { return QZ.artifact_scanner; }},
      {"--benchmark --artifact-scanner", [] { return QZ.benchmark.enabled && !QZ.artifact_scanner; }},
      {"--p2160 --p2560x1440 --msaa 4 --max-time 1",
       [&] {
         return QZ.demo_width == 2560 && QZ.msaa_text == "Off" && QZ.max_time == 0 && !demo.pyrotex_vram_test &&
                demo.pyrotex_background_type == -1 && demo.pyrotex_tint_color.w == 0;
       }},
  };
  for (const auto& [line, holds] : cases) {
    cli::cli_apply_options(parse(line));
    EXPECT_TRUE(holds()) << line;
  }
}

TEST(Demos, OnlyTheOpenGlDonutChoosesFromTheLongImageLists) {
  CaptureStderr();
  cli::cli_name_missing_images("pyrotex-gl", 7, 4);
  cli::cli_name_missing_images("pyrotex-vk", 5, 2);
  cli::cli_name_missing_images("pyrotex-knot-vk", -1, -1);
  EXPECT_EQ(test::captured_stderr_lines(),
            "Bad value for the option --pyrotex-bkg-img-id: '5' is not used (0 to 4 in pyrotex-vk; 0 draws)\n"
            "Bad value for the option --pyrotex-fur-img-id: '2' is not used (0 to 1 in pyrotex-vk; 0 draws)\n");
  cli::cli_register_demos(5, 2);
  qz_demolist_get("pyrotex-gl")->apply_params();
  EXPECT_EQ(QZ.demo_params.pyrotex_bkg_img, "data/textures/11321-v1.jpg");
  EXPECT_EQ(QZ.demo_params.pyrotex_fur_img, "data/textures/8307-v7.jpg");
  qz_demolist_get("pyrotex-knot-vk")->apply_params();
  EXPECT_EQ(QZ.demo_params.pyrotex_bkg_img, "data/textures/11321.jpg");
  EXPECT_EQ(QZ.demo_params.pyrotex_fur_img, "data/textures/8307-v6.jpg");
  EXPECT_EQ(QZ.demo_params.pyrotex_mesh_type, "knot");
}

TEST(UpdateCheck, ComparesTheServersVersionNumberByNumber) {
  const std::pair<const char*, const char*> cases[] = {
      {"[2.11.0.4]", "Pyrotex is up to date.\n\n"},
      {"[2.10.999.0]", "Pyrotex is up to date.\n\n"},
      {"[x] [2.11.0.300]", "*** a new version is available: v2.11.0.300 ***\n\n"},
      {"[2.12]", ""},
      {"not found", ""},
  };
  for (const auto& [reply, expected] : cases) {
    test::LocalServer server({test::http_reply(200, reply)});
    CaptureStdout();
    EXPECT_EQ(cli::cli_check_for_update("127.0.0.1", server.port()), *expected != '\0') << reply;
    EXPECT_EQ(test::captured_stdout(), expected);
    EXPECT_THAT(server.finish(), testing::ElementsAre("GET /pyrotex/v/win64.php HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                                                      "User-Agent: Pyrotex_2.11.0.4\r\n\r\n"));
  }
}

}  // namespace
