#pragma once

#include <limits>
#include <span>
#include <string_view>

#include "cli/colors.h"
#include "core/render/context_requests.h"
#include "core/runtime/x11.h"

namespace cli {

enum OptionKind { kFlag, kInteger, kFloat, kText };
enum Listing { kUnlisted, kListed };
/// A report is something to do without a demo.
enum Purpose { kSetting, kReport };

/// What the value of an option may be, beyond its kind. The help names it, and a value outside it is not used.
struct Values {
  enum Form { kAnything, kRange, kNumbers, kWords };
  static constexpr double kNoLimit = std::numeric_limits<double>::infinity();

  Form form = kAnything;
  double lowest = 0, highest = kNoLimit;  ///< Both included.
  std::span<const int> numbers;
  std::span<const std::string_view> words;
};

constexpr Values range(double lowest, double highest = Values::kNoLimit) {
  return {.form = Values::kRange, .lowest = lowest, .highest = highest};
}
constexpr Values one_of(std::span<const int> numbers) { return {.form = Values::kNumbers, .numbers = numbers}; }
constexpr Values one_of(std::span<const std::string_view> words) { return {.form = Values::kWords, .words = words}; }

inline constexpr Values kOffOrOn = range(0, 1);
inline constexpr int kMsaaSamples[] = {0, 1, 2, 4, 8};
/// 0 runs the test with the smallest set of textures.
inline constexpr int kVramTestSizesGb[] = {0, 1, 2, 4, 6, 8, 10, 12, 16, 20, 24, 32};

struct Option {
  std::string_view name;  ///< Without its dashes.
  OptionKind kind;
  Listing listing;
  const char* shown_as;  ///< In the help. Its first word is accepted too.
  const char* help;      ///< The help adds the values after it.
  Values values = {};
  Purpose purpose = kSetting;
};

/// The order is that of the help, and decides which option a single letter stands for.
inline constexpr Option cli_options[] = {
    {"h", kFlag, kUnlisted, "-h", "\t\t\tprint all options"},
    {"help", kFlag, kListed, "--help", "\t\t\tprint all options"},
    {"v", kFlag, kUnlisted, "-v", "\t\tshow version"},
    {"version", kFlag, kListed, "--version", "\t\tshow version"},
    {"check-new-version", kFlag, kUnlisted, "--check-new-version", "\tcheck for new version"},
    {"hpgfx", kInteger, kListed, "--hpgfx value",
     "\t\tset the high performance graphics state.\n\t\t\t\tFor laptops with hybrid graphics (iGPU + dGPU)", kOffOrOn},
    {"width", kInteger, kListed, "--width value", "\t\tset the width in pixels of the 3D window",
     range(1, tvc::x11::kMaxWindowSize)},
    {"height", kInteger, kListed, "--height value", "\t\tset the height in pixels of the\n\t\t\t\t3D window",
     range(1, tvc::x11::kMaxWindowSize)},
    {"fullscreen", kFlag, kListed, "--fullscreen", "\t\trun the demo or graphics test in\n\t\t\t\tfullscreen"},
    {"title-bar", kInteger, kListed, "--title-bar",
     "\t\tenable (1) or disable (0) the title bar of the\n\t\t\t\twindow. Default: 1 (enabled).", kOffOrOn},
    {"msaa", kInteger, kListed, "--msaa value", "\t\tset the number of samples for\n\t\t\t\tMSAA (0 or 1: off)",
     one_of(kMsaaSamples)},
    {"x11-display-name", kText, kListed, "--x11-display-name",
     "\tset the display name on Linux / X11\n\t\t\t\tusing the following "
     "format:\n\t\t\t\thostname:display_number.screen_number"},
    {"opengl-ver-major", kInteger, kListed, "--opengl-ver-major value", "set the major version of the OpenGL context.",
     range(1, tvc::kOpenGlNewestMajor)},
    {"opengl-ver-minor", kInteger, kListed, "--opengl-ver-minor value", "set the minor version of the OpenGL context.",
     range(0, tvc::kOpenGlNewestMinor)},
    {"opengl-core-profile", kInteger, kListed, "--opengl-core-profile value",
     "enable (1) or disable (0) the OpenGL core\n\t\t\t\tprofile.", kOffOrOn},
    {"demolist", kFlag, kListed, "--demolist", "\t\tprint the list of available demos", {}, kReport},
    {"demo", kText, kListed, "--demo name",
     "\t\trun a demo from its name.\n\t\t\t\tUse --demolist for all available names"},
    {"demofile", kText, kListed, "--demofile filename",
     "\tload and run a Tarvon demo from a\n\t\t\t\tfilename (absolute path)"},
    {"glinfo", kFlag, kListed, "--glinfo", "\t\tprint a quick OpenGL report", {}, kReport},
    {"glinfo-all", kFlag, kListed, "--glinfo-all", "\t\tprint a detailed OpenGL report", {}, kReport},
    {"glvendor", kFlag, kListed, "--glvendor", "\t\tprint the GL_VENDOR value", {}, kReport},
    {"glrenderer", kFlag, kListed, "--glrenderer", "\t\tprint the GL_RENDERER value", {}, kReport},
    {"glversion", kFlag, kListed, "--glversion", "\t\tprint the GL_VERSION value", {}, kReport},
    {"vkinfo", kFlag, kListed, "--vkinfo", "\t\tprint a quick Vulkan report", {}, kReport},
    {"vkinfo-all", kFlag, kListed, "--vkinfo-all", "\t\tprint a detailed Vulkan report", {}, kReport},
    {"vkinfo-extension",
     kText,
     kListed,
     "--vkinfo-extension <name>",
     "info about a Vulkan extension.\n\t\t\t\tShould be used with --gpu-index",
     {},
     kReport},
    {"gpuinfo", kFlag, kListed, "--gpuinfo", "\t\tprint GPU info", {}, kReport},
    {"glnvarchinfo",
     kFlag,
     kListed,
     "--glnvarchinfo",
     "\t\tprint information about NVIDIA GPU\n\t\t\t\tarchitecture",
     {},
     kReport},
    {"gpu-index", kInteger, kListed, "--gpu-index index",
     "\tset the GPU index (0-based)\n\t\t\t\tfor Vulkan/OpenCL/CUDA demos or info", range(0)},
    {"print-render-speed", kFlag, kListed, "--print-render-speed",
     "\tprint speed rendering info: frames,\n\t\t\t\tframerate, time step"},
    {"no-osi", kFlag, kListed, "--no-osi", "\t\tdisable the OSI (On Screen Information)"},
    {"no-resize", kFlag, kListed, "--no-resize", "\t\tdisable the resizing of the 3D window"},
    {"vsync", kInteger, kListed, "--vsync number", "\t\tset the VSYNC (vertical synchronization) state", kOffOrOn},
    {"disable-demo-options", kFlag, kListed, "--disable-demo-options", "\tdisable the display of the demo options"},
    {"allow-screen-saver", kFlag, kListed, "--allow-screen-saver",
     "\tsystem parameter: allow the screen-saver (Windows platform). Default: disabled"},
    {"allow-power-monitor", kFlag, kListed, "--allow-power-monitor",
     "\tsystem parameter: enable the power monitor (Windows platform). Default: disabled"},
    {"allow-sleep-mode", kFlag, kListed, "--allow-sleep-mode",
     "\tsystem parameter: enable the sleep mode (Windows platform). Default: disabled"},
    {"p1080", kFlag, kListed, "--p1080", "\t\t\tbenchmark preset 1920x1080 (FHD)"},
    {"p1440", kFlag, kListed, "--p1440", "\t\t\tbenchmark preset 2560x1440 (QHD)"},
    {"p3440x1440", kFlag, kListed, "--p3440x1440", "\t\t\tbenchmark preset 3440x1440 (UWQHD)"},
    {"p2160", kFlag, kListed, "--p2160", "\t\t\tbenchmark preset 3840x2160 (4K UHD)"},
    {"p1920x1080", kFlag, kUnlisted, "--p1920x1080", "\t\t\tbenchmark preset 1920x1080 (FHD)"},
    {"p2560x1440", kFlag, kUnlisted, "--p2560x1440", "\t\t\tbenchmark preset 2560x1440 (QHD)"},
    {"p3840x2160", kFlag, kUnlisted, "--p3840x2160", "\t\t\tbenchmark preset 3840x2160 (4K UHD)"},
    {"benchmark", kFlag, kListed, "--benchmark",
     "\t\tbenchmark the demo and displays the\n\t\t\t\tscore box at the end unless\n\t\t\t\tno-score-box option is "
     "used"},
    {"duration-ms", kInteger, kListed, "--duration-ms ms",
     "\tset the benchmark duration in milliseconds\n\t\t\t\t(only with custom settings, not in presets). Default: "
     "60000",
     range(0)},
    {"max-time", kFloat, kListed, "--max-time sec",
     "\t\tset the max duration of the demo / stress test\n\t\t\t\tin seconds. Default: 0 (no limit)", range(0)},
    {"max-frames", kInteger, kListed, "--max-frames",
     "\t\tset the max duration of the demo / stress test\n\t\t\t\tin frames. Default: 0 (no limit)", range(0)},
    {"no-score-box", kFlag, kListed, "--no-score-box",
     "\t\tdisable the score box at the end\n\t\t\t\tof the benchmark"},
    {"no-gpumon", kFlag, kListed, "--no-gpumon", "\t\tdisable the GPU monitoring"},
    {"load-plugin-gpumon", kInteger, kListed, "--load-plugin-gpumon value",
     "enable (1) or disable (0) the\n\t\t\t\tloading of the GPU monitoring plugin. Default: 1", kOffOrOn},
    {"gpu-log-data", kFlag, kUnlisted, "--gpu-log-data", "\t\tlog GPU data into a CSV file"},
    {"log-gpu-data", kFlag, kListed, "--log-gpu-data", "\t\tlog GPU data into a CSV file"},
    {"log-gpu-index", kInteger, kListed, "--log-gpu-index index",
     "\tindex of the GPU for logging GPU data.\n\t\t\t\tDefault: -1 (all GPUs)", range(-1)},
    {"log-gpu-data-filename", kText, kListed, "--log-gpu-data-filename filename",
     "full path to the GPU data log file.\n\t\t\t\tDefault filename is _gpu_date.time.csv"},
    {"gpu-monitor-print", kFlag, kListed, "--gpu-monitor-print", "\tprint GPU monitoring info"},
    {"hw-polling-interval", kInteger, kListed, "--hw-polling-interval ms",
     "set the GPU monitoring polling interval\n\t\t\t\tin milliseconds (default: 1000)", range(1)},
    {"hw-polling-interval-gui", kInteger, kListed, "--hw-refresh-interval-gui ms",
     "set the GPU monitoring refresh interval\n\t\t\t\t in the GUI in milliseconds (default: 1000)", range(1)},
    {"disable-traces", kFlag, kListed, "--disable-traces", "\tdisable the generation of log and score files."},
    {"disable-logfile", kFlag, kListed, "--disable-logfile", "\tdisable the generation of the log file"},
    {"logfile-suffix", kText, kListed, "--logfile-suffix suffix", "\tadd a suffix to the log file name"},
    {"glmemory-print", kFlag, kListed, "--glmemory-print",
     "\tprint OpenGL memory stats\n\t\t\t\t(NVIDIA OpenGL demos only)"},
    {"export-dir", kText, kListed, "--export-dir dir", "\tset the export folder for GPU data"},
    {"artifact-scanner", kFlag, kListed, "--artifact-scanner", "\trun the artifact scanner"},
    {"artifact-scanner-interval", kInteger, kListed, "--artifact-scanner-interval",
     "set the scanning interval in milliseconds\n\t\t\t\t(default: 100)", range(0)},
    {"pyrotex-bkg-img-id", kInteger, kListed, "--pyrotex-bkg-img-id number",
     "set the image for the dynamic background.\n\t\t\t\t5 to 7 in pyrotex-gl only - default is 0", range(0, 7)},
    {"pyrotex-fur-img-id", kInteger, kListed, "--pyrotex-fur-img-id number",
     "set the image for the fur color.\n\t\t\t\t2 to 4 in pyrotex-gl only - default is 0", range(0, 4)},
    {"clear-color", kText, kUnlisted, "--clear-color name", "set the clear color of the demo - default is black",
     one_of(kNamesOf<kClearColors>)},
    {"pyrotex-tint-color", kText, kListed, "--pyrotex-tint-color name",
     "set the global tint color of the furry object\n\t\t\t\t(OpenGL only) - default is none",
     one_of(kNamesOf<kTintColors>)},
    {"pyrotex-bkg-tint-color", kText, kListed, "--pyrotex-bkg-tint-color name",
     "set the global tint color of background - default is none", one_of(kNamesOf<kTintColors>)},
    {"pyrotex-bkg-img", kText, kListed, "--pyrotex-bkg-img filename", "set the background image of the Pyrotex demo."},
    {"pyrotex-options", kText, kUnlisted, "--pyrotex-options options", "set extra options for the Pyrotex demo."},
    {"pyrotex-bfc", kInteger, kListed, "--pyrotex-bfc",
     "\t\tset backface culling.\n\t\t\t\tDefault is 1. Not available in Presets", kOffOrOn},
    {"pyrotex-dxt5", kFlag, kListed, "--pyrotex-dxt5",
     "\t\tenable compressed textures (DXT5) in Pyrotex stress test.\n\t\t\t\tOpenGL only. Not available in Presets"},
    {"pyrotex-vram-test-gb", kInteger, kListed, "--pyrotex-vram-test-gb",
     "\tset the size in GB used by Pyrotex data.\n\t\t\t\tNot available in Presets", one_of(kVramTestSizesGb)},
    {"pyrotex-bg-type", kInteger, kUnlisted, "--pyrotex-bg-type",
     "\tset the background type: -1 (the mesh's own, default),\n\t\t\t\t0 (none), 1 (vortex), 2 (cave), 3 (marble, "
     "OpenGL only),\n\t\t\t\t4 (static image), 5 (fire). Only valid in custom settings",
     range(-1, 5)},
    {"pyrotex-bkg-type", kInteger, kListed, "--pyrotex-bkg-type",
     "\tset the background type: -1 (the mesh's own, default),\n\t\t\t\t0 (none), 1 (vortex), 2 (cave), 3 (marble, "
     "OpenGL only),\n\t\t\t\t4 (static image), 5 (fire). Only valid in custom settings",
     range(-1, 5)},
    {"pyrotex-render-furry-object", kInteger, kListed, "--pyrotex-render-furry-object",
     "enable the rendering of the furry object.\n\t\t\t\tOnly valid in custom settings", kOffOrOn},
    {"pyrotex-render-bkg", kInteger, kListed, "--pyrotex-render-bkg",
     "\tenable the rendering of background.\n\t\t\t\tOnly valid in custom settings", kOffOrOn},
    {"dpi-scaling", kFloat, kListed, "--dpi-scaling", "\t\tset / force the DPI scaling - default is 1.0 (or 100%)",
     range(1)},
    {"vgl-enable", kFlag, kUnlisted, "--vgl-enable", "\t\tenable variable graphics load"},
    {"vgl-load-factor", kInteger, kUnlisted, "--vgl-load-factor",
     "\tset the load factor of the variable graphics load\n\t\t\tin percent - default is 100", range(0, 100)},
    {"offscreen", kFlag, kUnlisted, "--offscreen", "\t\trun the graphics test in\n\t\t\t\toffscreen rendering"},
    {"vulkan-enable-validation-layer", kFlag, kUnlisted, "--vulkan-enable-validation-layer",
     "\tEnable validation layer\n\t\tin Vulkan for debugging purposes"},
    {"vk-debug", kFlag, kUnlisted, "--vk-debug", "\tEnable validation layer\n\t\tin Vulkan for debugging purposes"},
    {"vgl-load-mode", kText, kListed, "--vgl-load-mode",
     "\t\tset the variable graphics load mode: pstep is a periodic step,\n\t\t\t\tvpstep a variable periodic step",
     one_of(kNamesOf<kLoadModes>)},
};

}  // namespace cli
