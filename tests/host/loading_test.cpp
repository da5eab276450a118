#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <tuple>

#include "core/runtime/keys.h"
#include "core/runtime/text.h"
#include "core/runtime/zip.h"
#include "engine/core/core3d.h"
#include "engine/core/scene_data.h"
#include "host/container.h"
#include "tests/host/player_fixture.h"

namespace test {
namespace {

using testing::HasSubstr;
using testing::Not;

const std::vector<std::string> kOneFrame = {"/benchmark_max_frames=1"};

/// A scene whose window has 200,000 attributes, which the XML library would take minutes to read.
std::string scene_of_a_wide_window() {
  std::string attributes;
  for (int i = 0; i < 200'000; ++i) attributes += tvc::utils::format(" a%d='1'", i);
  return "<tarvon><window" + attributes + "/><script/></tarvon>";
}

class Loading : public PlayerTest {
 protected:
  /// The scene as the engine exports it with the build's keys.
  std::string binary_scene(const std::string& elements, bool with_window = true) {
    const tvc::Bytes first = tvc::read_key(tvc::Key::kBinaryScene1, bin_.path("keys.conf")).value();
    const tvc::Bytes second = tvc::read_key(tvc::Key::kBinaryScene2, bin_.path("keys.conf")).value();
    const std::string path = demos_.path("exported");
    Engine engine;
    EXPECT_TRUE(engine.load(scene(elements)));
    if (!with_window) {
      tve::SceneData& nodes = *engine.core().get_scene_data();
      nodes.remove_node(nodes.at<tve::SceneNodeWindow>(0));
    }
    EXPECT_TRUE(engine->core3d_export_binary_scene_file(path.c_str(), first.data(), first.size(), second.data(),
                                                        second.size()));
    return read_file(path);
  }

  void expect_failure(const std::string& demo, const std::string& message, std::vector<std::string> switches = {}) {
    SCOPED_TRACE(message);
    switches.push_back(kOneFrame[0]);
    EXPECT_EQ(run(demo, switches), 1);
    const std::string errors = player_->errors();
    EXPECT_THAT(errors, HasSubstr(message));
    EXPECT_EQ(std::ranges::count(errors, '\n'), 1) << errors;
    EXPECT_TRUE(logs(message));
    EXPECT_THAT(log(), Not(HasSubstr("Benchmark_Score")));
  }
};

TEST_F(Loading, EveryKindOfDemoFilePlays) {
  const std::string binary = binary_scene(script("INIT", "print('in ' .. 'binary')"));
  const std::string both = write_zip(demos_.path("both.zip"), {{"main.bin", binary}, {"main.xml", "<tarvon/>"}});
  const TempDir folder;
  folder.write("main.bin", binary);
  EXPECT_EQ(Process({build_path("tools/pack"), folder.path(), demos_.path("binary.tvez")}).wait(), 0);
  const std::string container =
      pack("<script run_mode='INIT' filename='sub/a.lua'/>", {{"sub/a.lua", "print(6 * 7007)"}});

  // Each file is opened once, and its archive serves the demo's files.
  Process tracer({"strace", "-qq", "-o", "/dev/null", "true"});
  ASSERT_EQ(tracer.wait(), 0) << "strace cannot trace here, so the opens cannot be counted: " << tracer.errors();
  const std::string opens = demos_.path("opens.txt");
  launcher_ = {"strace", "-f", "-qq", "-e", "trace=open,openat", "-o", opens};
#if defined(__SANITIZE_ADDRESS__)
  environment_ = {"ASAN_OPTIONS=detect_leaks=0"};  // the leak checker does not run under a tracer
#endif
  for (const auto& [demo, printed] : {std::pair{demos_.write("scene.bin", binary), "in binary"},
                                      {both, "in binary"},
                                      {demos_.path("binary.tvez"), "in binary"},
                                      {container, "42042"}}) {
    EXPECT_EQ(run(demo, kOneFrame), 0) << demo;
    EXPECT_TRUE(logs(printed));
    const std::string calls = read_file(opens);
    size_t count = 0;
    for (size_t at = calls.find('"' + demo + '"'); at != calls.npos; at = calls.find('"' + demo + '"', at + 1)) ++count;
    EXPECT_EQ(count, 1) << demo << '\n' << calls;
  }
  launcher_ = {};
  environment_ = {};

  std::filesystem::copy_file(container, bin_.path("beside.tvez"));
  bin_.write("init0.xml", "<tarvon_init default_scene='beside.tvez'/>");
  EXPECT_EQ(run("", kOneFrame), 0);
  EXPECT_TRUE(logs("42042"));
}

TEST_F(Loading, AFileThatIsNoDemoGivesOneLineAndStatus1) {
  expect_failure("", "'/demofile=\"FILE\"'");
  // In the words that pyrotex gives the same files.
  expect_failure("missing.tvez", "Unable to open the demo file missing.tvez: no such file.");
  expect_failure(demos_.path(), "Unable to open the demo file " + demos_.path() + ": a folder, not a file.");
  expect_failure(demos_.write("text", "hello"), "text is no demo file");
  expect_failure(demos_.write("empty.tvez", ""), "empty.tvez is no demo file");
  expect_failure(demos_.write("main.xml", scene("")), "\"pyrotex --demofile\" runs it");
  expect_failure(write_zip(demos_.path("a.zip"), {{"main.xml", scene("")}}), "plain XML scene");
  expect_failure(demos_.write("cut.tvez", read_file(pack("")).substr(0, 60)), "cut.tvez holds no scene");
  bin_.write("keys.conf", "");
  expect_failure(pack(""), "Cannot read the key \"container\"");
}

TEST_F(Loading, AContainerWithoutASceneSaysWhatItHolds) {
  // The packer makes none of these.
  const tvc::Bytes key = tvc::read_key(tvc::Key::kContainer, bin_.path("keys.conf")).value();
  const auto container = [&](const std::string& name, const ZipEntries& entries) {
    EXPECT_TRUE(
        host::host_write_ciphered_scene(write_zip(demos_.path(name + ".zip"), entries), demos_.path(name), key));
    return demos_.path(name);
  };
  const std::pair<ZipEntries, std::string> cases[] = {
      {{{"main.xml", ""}}, "holds no scene: its main.xml is empty."},
      {{{"main.xml", "<tarvon><window></tarvon>"}},
       "holds no scene: its main.xml is not well-formed XML (XML_ERROR_MISMATCHED_ELEMENT on line 1)."},
      {{{"main.xml", "<scene/>"}},
       "holds no scene: its main.xml has the root <scene> instead of <tarvon> or <vantorel>."},
      {{{"init.lua", ""}}, "holds no scene: it has no main.xml."},
      {{{"main.bin", "junk"}}, "holds no scene: it has no main.xml, and its main.bin is no binary scene."},
      {{{"main.xml", scene_of_a_wide_window()}},
       "holds no scene: its main.xml has an element <window> of more than 256 attributes on line 1."},
      {{{"main.xml", "<!--" + std::string(tvc::utils::kZipEntryRatioFreeSize, ' ') + "-->" + scene("")}},
       "holds no scene: its main.xml would inflate from "},
  };
  for (int i = 0; const auto& [entries, message] : cases) {
    const std::string name = "demo" + std::to_string(++i) + ".tvez";
    expect_failure(container(name, entries), name + ' ' + message);
  }

  expect_failure(write_zip(demos_.path("plain.zip"), cases[6].first),
                 "The zip archive " + demos_.path("plain.zip") +
                     " holds no scene that is read: its main.xml would "
                     "inflate from ");

  const std::string other_keys = demos_.path("other_keys.tvez");
  EXPECT_TRUE(host::host_write_ciphered_scene(write_zip(demos_.path("other_keys.zip"), {{"main.xml", scene("")}}),
                                              other_keys, tvc::as_bytes("another key")));
  expect_failure(other_keys, "other_keys.tvez holds no scene: it is damaged, or was packed with other keys.");

  const std::string binary = binary_scene(script("INIT", "print('the binary scene')"));
  EXPECT_EQ(run(container("both.tvez", {{"main.xml", ""}, {"main.bin", binary}}), kOneFrame), 0);
  EXPECT_TRUE(logs("the binary scene")) << "takes the place of a main.xml that is no scene";
}

TEST_F(Loading, AFailingSceneGivesOneLineAndStatus1) {
  const std::string cut = binary_scene(script("INIT", "")).substr(0, 100);
  expect_failure(demos_.write("cut.bin", cut), "Unable to import the binary scene file (" + demos_.path("cut.bin"));
  EXPECT_THAT(log(), HasSubstr("Render window (ERROR detected) initialized"));
  expect_failure(write_zip(demos_.path("cut.zip"), {{"main.bin", cut}}), "Unable to import the binary scene buffer.");
  expect_failure(demos_.write("bare.bin", binary_scene(script("INIT", "local idle"), false)), "has no window");
  // TERMINATE ends what INIT began: after a scene that did not compile it would only add an error of its own.
  expect_failure(pack("<gpu_program name='p' filename_vs='no.vert'/>" + script("INIT", "begun = 1") +
                      script("TERMINATE", "print('ends ' .. begun)")),
                 "GPU program p - vertex shader error");
  EXPECT_THAT(log(), Not(HasSubstr("begun")));
  expect_failure(pack(script("INIT", "if")), "The scene does not compile");
  // Vulkan builds no program from GLSL text: the log names the program and says why, as OpenGL's compiler would.
  const std::string glsl =
      "<gpu_program name='glsl'><raw_data_vs>void main() {}</raw_data_vs><raw_data_ps>void main() {}</raw_data_ps>"
      "</gpu_program>";
  expect_failure(pack(window("w", "renderer_type='Vulkan2'") + glsl), "The scene does not compile");
  for (const char* stage : {"Vertex", "Pixel"}) {
    EXPECT_THAT(log(), HasSubstr("GPU program glsl - " + std::string(stage) + " shader info log:\n"));
  }
  EXPECT_THAT(log(),
              HasSubstr("[error] error: the Vulkan renderer does not compile GLSL text; it runs SPIR-V modules."));
  expect_failure(pack("<script name='s' run_mode='INIT' filename='a.lua'/>", {{"a.lua", ""}}),
                 "script s: its file a.lua");
  // As any file that a node or a script reads from the demo's archive.
  expect_failure(pack("<script name='s' run_mode='INIT' filename='a.lua'/>",
                      {{"a.lua", std::string(tvc::utils::kZipEntryRatioFreeSize + 1, '-')}}),
                 "script s: its file a.lua");
  EXPECT_THAT(log(), HasSubstr("[error] a.lua would inflate from "));
  expect_failure(pack(script("INIT", "error('boom')")), "boom");
  // Whatever the other windows show.
  expect_failure(pack(window("a") + window("b", "layer='1'") + script("INIT", "error('the first')")), "the first");
  expect_failure(pack(script("FRAME", "error('boom')", "name='frame'")),
                 "A frame failed: script frame: [string \"frame\"]:1: boom (see ");
  EXPECT_THAT(log(), HasSubstr("runtime error detected."));
  // The first error's own words, of every kind, are on the line.
  expect_failure(pack("<texture name='wall' filename='wall.png'/>", {{"wall.png", "not an image"}}),
                 "The scene does not compile: Texture wall error: wall.png cannot be loaded: stb_image refuses it: "
                 "unknown image type (see ");
  expect_failure(pack("<gpu_program name='p'><raw_data_vs>void main() { undefined(); }</raw_data_vs></gpu_program>"),
                 "The scene does not compile: GPU program p - Vertex shader error: the text is not valid GLSL: 0:1: "
                 "'undefined' : no matching overloaded function found (see ");
  // What the scene format does not know comes before the failure, as it is often its cause.
  EXPECT_EQ(run(pack("<texture name='t' filname='t.png'/>"), kOneFrame), 1);
  EXPECT_THAT(player_->errors(),
              testing::MatchesRegex("tarvon: The scene.s <texture name=\"t\"> on line [0-9]+ has an unknown attribute "
                                    "filname=\"t.png\".*\ntarvon: The scene does not compile: Texture t error: .*\n"));
}

TEST_F(Loading, AWindowThatCannotStartGivesOneLineAndStatus1) {
  expect_failure(pack(window("w", "renderer_type='Direct3D12'")), "Renderer (Direct3D12) is not supported");
  // The older renderer of that name is a plug-in that does not come with tarvon; the one that does is named.
  expect_failure(
      pack(window("a") + window("b", "renderer_type='Vulkan'")),
      "Unable to initialize the 3d window b (renderer type: Vulkan): its renderer, plugin_tvc_vulkan_x64.so, "
      "cannot be loaded (renderer_type=\"Vulkan2\" runs Vulkan with the renderer that comes with tarvon) "
      "(see ");
  // In pyrotex's words for a window of the same size.
  expect_failure(pack(window("w", "width='70000'")),
                 "Unable to create a window of 70000 x 600 pixels: each side is 1 to 65535.");
  // llvmpipe's images are at most 16384 pixels a side.
  expect_failure(pack(window("w", "renderer_type='Vulkan2' width='20000' height='100'")),
                 "Unable to initialize the 3d window w (renderer type: Vulkan2): a window of 20000 x 100 pixels is "
                 "larger than GPU 0 draws with Vulkan, 16384 x 16384 at most");
  expect_failure(pack(window("w", "depth_bits='999'")),
                 "Unable to initialize the 3d window w: the display has no OpenGL framebuffer with a depth buffer of "
                 "999 bits");
  // No thread can have a stack larger than the address space that the process may take. The sanitizers' builds
  // reserve terabytes of address space for their shadow memory, so under such a limit they would not start at all.
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
  launcher_ = {"prlimit", "--as=16000000000", "--stack=32000000000"};
  expect_failure(pack(window("a") + window("b")),
                 "Unable to start the render thread of the window a: Resource temporarily unavailable.");
  launcher_ = {};
#endif
  expect_failure(pack(""), "Cannot open display! :4711 is the X display that /x_display_name",
                 {"/x_display_name=:4711"});
  bin_.write("init0.xml", "<tarvon_init opengl_check_major='9' opengl_check_minor='1'/>");
  expect_failure(pack(""), "requires at least OpenGL 9.1. Bye!");
  environment_ = {"DISPLAY"};
  expect_failure(pack(""), "Cannot open display! DISPLAY is not set");
}

// Six small OpenGL windows all open under an address-space limit of 8 GB: the allocator's arenas and the driver's
// threads leave it room. Under a limit that cannot hold them all, the first window that it leaves no room for is
// refused with one line, before its driver is asked or draws with it, never with a signal inside the driver.
TEST_F(Loading, WindowsAreHeldToTheAddressSpaceThatALimitLeaves) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitizers' builds reserve terabytes of address space, and start under no such limit";
#endif
  std::string windows;
  for (int i = 0; i < 6; ++i) windows += window("w" + std::to_string(i), "width='64' height='64'");
  const std::string demo = pack(windows);
  launcher_ = {"prlimit", "--as=8000000000"};
  for (int attempt = 0; attempt < 3; ++attempt) EXPECT_EQ(run(demo, kOneFrame), 0) << player_->errors();
  launcher_ = {"prlimit", "--as=1200000000"};
  EXPECT_EQ(run(demo, kOneFrame), 1);
  EXPECT_THAT(
      player_->errors(),
      testing::MatchesRegex("tarvon: Unable to initialize the 3d window w[1-5] \\(renderer type: OpenGL\\): the "
                            "address-space limit leaves [0-9]+ MB, and an OpenGL context of this driver takes "
                            "about [0-9]+ MB \\(see .*\\)\\.\n"));
  launcher_ = {};
}

TEST_F(Loading, HelpTouchesNothingAndTheProgramsPathIsNoSwitch) {
  EXPECT_EQ(run("missing", {"/help"}), 0);
  EXPECT_THAT(player_->output(), HasSubstr("Usage: Tarvon Player [options]"));
  // As docs/tarvon.md has it.
  EXPECT_THAT(player_->output(), HasSubstr("/x_offset=<number>\n  The first window's left edge in pixels; remembered "
                                           "for later runs, and -1 forgets it. Without one, the scene's x_offset "
                                           "holds, and its default, -1, is 0"));
  EXPECT_FALSE(std::filesystem::exists(bin_.path("conf.xml")));

  std::filesystem::create_directory_symlink(bin_.path(), demos_.path("help"));
  EXPECT_EQ(Process({demos_.path("help/tarvon")}).wait(), 1);
}

TEST_F(Loading, SwitchesThatItDoesNotKnowAndValuesThatItCannotUseAreNamedAndTheRunGoesOn) {
  const std::string demo = pack(script("INIT", "x = 1"));
  EXPECT_EQ(run(demo, {"/benchmark_max_frame=3", "--help", "/demofile=unquoted", "/width=", "160", "-v",
                       "/benchmark_max_frames=1", "/tl=3", "/python3_8_home=\"a b\"", "/renderer_options=\"\""}),
            0);
  EXPECT_EQ(player_->errors(),
            "tarvon: Unknown switch /benchmark_max_frame=3 (docs/tarvon.md lists the switches)\n"
            "tarvon: Unknown switch --help (docs/tarvon.md lists the switches)\n"
            "tarvon: The switch /demofile takes its value in double quotes, which must reach the program: "
            "'/demofile=\"unquoted\"' (docs/tarvon.md)\n"
            "tarvon: Bad value for the switch /width: /width= (a whole number from 1 to 2147483647)\n"
            "tarvon: Unknown switch 160 (docs/tarvon.md lists the switches)\n"
            "tarvon: Unknown switch -v (docs/tarvon.md lists the switches)\n");
  EXPECT_THAT(log(), HasSubstr("[error] Unknown switch --help"));
}

TEST_F(Loading, WhatAWindowAsksForAndDoesNotGetIsNamed) {
  EXPECT_EQ(run(pack(window("w", "renderer_type='Vulkan2' vulkan_instance_layers='VK_LAYER_NONE_SUCH'")), kOneFrame),
            0);
  EXPECT_EQ(player_->errors(),
            "tarvon: The window w goes without the Vulkan instance layer VK_LAYER_NONE_SUCH, which is not installed "
            "(/vulkan_instance_layers, or the scene's vulkan_instance_layers).\n");
  // Mesa's software driver gives OpenGL 4.5 at most.
  EXPECT_EQ(run(pack(window("w")), {kOneFrame[0], "/glmajor=4", "/glminor=6", "/gpu_index=3"}), 0);
  EXPECT_THAT(log(), HasSubstr("[warn ] OpenGL renderer - OpenGL 4.6 was asked for, and the driver gives at most 4."));
  EXPECT_THAT(player_->errors(), HasSubstr(", the newest that the driver gives, where 4.6 was asked for (/glmajor"));
  EXPECT_THAT(player_->errors(),
              HasSubstr("tarvon: There is no GPU 3 for OpenGL: GPU 0 draws (/gpu_index, or the scene's gpu_index).\n"));
  EXPECT_EQ(run(pack(window("w", "renderer_type='Vulkan2'")),
                {kOneFrame[0], "/gpu_index=5", "/vulkan_device_extensions=\"VK_KHR_swapchain VK_NONE_SUCH\"",
                 "/vulkan_device_layers=\"VK_LAYER_NONE_SUCH\""}),
            0);
  EXPECT_EQ(player_->errors(),
            "tarvon: There is no GPU 5 for Vulkan: GPU 0 draws (/gpu_index, or the scene's gpu_index).\n"
            "tarvon: The window w goes without the Vulkan device layer VK_LAYER_NONE_SUCH, which GPU 0 does not offer "
            "(/vulkan_device_layers, or the scene's vulkan_device_layers).\n"
            "tarvon: The window w goes without the Vulkan device extension VK_NONE_SUCH, which GPU 0 does not offer "
            "(/vulkan_device_extensions, or the scene's vulkan_device_extensions).\n");
  EXPECT_EQ(run(pack(window("w", "gpu_index='4'")), kOneFrame), 0);
  EXPECT_EQ(player_->errors(),
            "tarvon: There is no GPU 4 for OpenGL: GPU 0 draws (/gpu_index, or the scene's gpu_index).\n");
  // A minor number alone makes one version with the scene's major number.
  EXPECT_EQ(run(pack(window("w", "gl_version_major='3' gl_version_minor='3'")), {kOneFrame[0], "/glminor=6"}), 0);
  EXPECT_EQ(player_->errors(),
            "tarvon: Bad value for the switch /glminor, or init0.xml's gl_version_minor: 6 is not used (OpenGL 3.6 "
            "does not exist: there are 1.0 to 1.5, 2.0 to 2.1, 3.0 to 3.3 and 4.0 to 4.6; 3 is the gl_version_major "
            "of the scene's window w).\n");
  // A scene's own wish for an OpenGL version is only logged.
  EXPECT_EQ(run(pack(window("w", "gl_version_major='9'")), kOneFrame), 0);
  EXPECT_THAT(log(), HasSubstr("[warn ] OpenGL renderer - OpenGL 9."));
  EXPECT_EQ(player_->errors(), "");
}

// As pyrotex names them: the line of the script that asked comes first, as in Lua's own messages.
TEST_F(Loading, WhatAScriptAsksForAndIsNotThereIsNamedWithTheScriptsLine) {
  const std::string init = script("INIT",
                                  "local dir = tv_utils.get_demo_dir()\n"
                                  "tv_model.create_from_file('lost.obj', dir, dir)\n"
                                  "tv_texture.create_from_file('lost.png', 0, 0)",
                                  "name='setup'");
  EXPECT_EQ(run(pack(init), kOneFrame), 0);
  const std::string errors = player_->errors();
  EXPECT_THAT(errors,
              testing::MatchesRegex("tarvon: \\[string \"setup\"\\]:2: Unable to load the model [^\n]*lost.obj: "
                                    "there is no such file.\n"
                                    "tarvon: \\[string \"setup\"\\]:3: \\*\\*\\*Texture loading failed "
                                    "\\([^\n]*lost.png\\): no such file\n"));
  EXPECT_THAT(log(), HasSubstr("[error] [string \"setup\"]:3: ***Texture loading failed ("));
}

// The user who saves a fix that is none sees the error again, and one that does not compile as a syntax error.
TEST_F(Loading, ALiveEditThatLeavesItsErrorIsToldAgainAndABrokenOneAsASyntaxError) {
  // A first frame that fails ends the demo; a later one does not.
  const std::string file = demos_.write("frame.lua", "n = (n or 0) + 1 if n > 2 then error('stuck') end");
  Process& player = start(pack(window("w") + "<script name='frame' run_mode='FRAME' filename='" + file +
                               "' absolute_path='1' livecoding_from_file='1'/>"));
  const auto errors_hold = [&](const std::string& text, size_t times) {
    return eventually([&] {
      const std::string errors = player.errors();
      size_t found = 0;
      for (size_t at = errors.find(text); at != std::string::npos; at = errors.find(text, at + 1)) ++found;
      return found >= times;
    });
  };
  ASSERT_TRUE(errors_hold("]:1: stuck\n", 1)) << player.errors();
  demos_.write("frame.lua", "n = (n or 0) + 1 if n > 2 then error('stuck') end -- mended?");
  ASSERT_TRUE(errors_hold("]:1: stuck\n", 2)) << player.errors();
  demos_.write("frame.lua", "error('stuck'");
  ASSERT_TRUE(errors_hold("')' expected", 1)) << player.errors();
  demos_.write("frame.lua", "tv_app.stop_demo()");
  EXPECT_EQ(player.wait(), 0);
  EXPECT_EQ(std::ranges::count(player.errors(), '\n'), 3) << player.errors();
  EXPECT_THAT(log(), HasSubstr("*** SYNTAX ERROR  in script: \"frame\""));
}

TEST_F(Loading, NothingGoesToStandardOutputUnlessAskedFor) {
  EXPECT_EQ(run(pack(script("INIT", "x = 1")), kOneFrame), 0);
  EXPECT_EQ(player_->output(), "");
  EXPECT_EQ(run("missing.tvez", kOneFrame), 1);
  EXPECT_EQ(player_->output(), "");
}

TEST_F(Loading, ConsoleOutputGoesToNoFileWhenTheStandardStreamsAreClosed) {
  const std::string demo = pack(window("A") + script("INIT", "io.write('to the output') io.stderr:write('to errors')"));
  Process player(with_closed_streams({bin_.program(), "/demofile=\"" + demo + '"', "/console_output", kOneFrame[0]}));
  EXPECT_EQ(player.wait(), 0);
  EXPECT_THAT(log(), HasSubstr("Exit from Tarvon Player."));
  EXPECT_EQ(files_holding(bin_, "to the output"), "");
  EXPECT_EQ(files_holding(bin_, "to errors"), "");
}

TEST_F(Loading, AFailureIsOneLineOnStandardErrorWithItsPathAndReason) {
  const std::string demo = pack(script("INIT", "x = 1"));
  // Under a name of its own, which each start leaves alone.
  const std::string log_file = bin_.path("_tarvon_log_blocked.txt");
  const std::string conf = bin_.path("conf.xml");
  namespace fs = std::filesystem;
  struct Case {
    const char* what;
    std::function<void()> obstacle;
    std::string demo;
    std::string error;  ///< a pattern
    int status;
  };
  const Case cases[] = {
      {"a folder where the log goes", [&] { fs::create_directory(log_file); }, demo,
       "Unable to create the log " + log_file + ": Is a directory", 0},
      {"the log on a full disk", [&] { fs::create_symlink("/dev/full", log_file); }, demo,
       "Unable to write the log " + log_file + ": No space left on device", 0},
      {"a folder where conf.xml goes", [&] { fs::create_directories(conf + "/in the way"); }, demo,
       "Unable to write " + conf + ": Is a directory", 0},
      {"a broken init0.xml", [&] { bin_.write("init0.xml", "<tarvon_init"); }, demo,
       "XML init0 file parser ERROR - " + bin_.path("init0.xml") + ": .*XML_ERROR_PARSING_ELEMENT.*", 0},
      {"a window that cannot start on its render thread", [] {},
       pack(window("Direct3D", "renderer_type='Direct3D12'") + script("INIT", "x = 1"), {}, "d3d.tvez"),
       "Renderer \\(Direct3D12\\) is not supported - unable to initialize the 3d window Direct3D\\.", 1},
  };
  const std::string init0 = read_file(bin_.path("init0.xml"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(conf);
    c.obstacle();
    EXPECT_EQ(run(c.demo, {kOneFrame[0], "/logfile_suffix=_blocked", "/threaded_rendering"}), c.status);
    EXPECT_THAT(player_->errors(), testing::MatchesRegex("tarvon: " + c.error + "\n"));
    EXPECT_EQ(player_->output(), "");
    fs::remove_all(log_file);
    fs::remove_all(conf);
    bin_.write("init0.xml", init0);
  }
}

TEST_F(Loading, GlinfoReportsGlxAndEveryExtension) {
  EXPECT_EQ(run(pack(""), {"/glinfo", kOneFrame[0]}), 0);
  for (const char* text : {"GLX server information:", "<li>GLX_ARB_create_context</li>",
                           "- Number of GLX extensions: ", "\nGL_ARB_multitexture\n", "  GL_MAX_TEXTURE_SIZE: "}) {
    EXPECT_TRUE(logs(text));
  }
}

TEST_F(Loading, AScriptSwitchesToADemoThatReadsItsOwnFiles) {
  const std::string from_file = "<script run_mode='INIT' filename='init.lua'/>";
  const std::string stop = "print('second is ' .. tv_window.getsize(0)) tv_app.stop_demo()";
  const std::string seconds[] = {
      pack(window("second") + from_file, {{"init.lua", stop}}, "second.tvez"),
      demos_.write("plain/second.bin", binary_scene(window("second") + script("INIT", stop)))};
  for (const std::string threads : {"0", "1"}) {
    for (const std::string& second : seconds) {
      const std::string request = "tv_utils.set_new_scene_data('" + second + "', 123, -1, 0, '')";
      const std::string first = window("first", "separate_render_thread='" + threads + "'") + script("FRAME", request);
      EXPECT_EQ(run(pack(first + from_file, {{"init.lua", "print('first')"}})), 0);
      EXPECT_TRUE(logs("second is 123")) << second << ", threads " << threads;
    }
  }
}

// The system's GL library keeps what it learns of each new connection until the program ends.
TEST_F(Loading, ADemoThatSwitchesToItselfRendersOnTheSameConnectionsEachTime) {
  const std::string record = R"(
    local lfs = require('lfs')
    local sockets = {}
    for name in lfs.dir('/proc/self/fd') do
      local target = lfs.symlinkattributes('/proc/self/fd/' .. name, 'target')
      if target and target:find('^socket:') then sockets[#sockets + 1] = target end
    end
    table.sort(sockets)
    local counter = tv_utils.get_demo_dir() .. 'switches'
    local file = io.open(counter)
    local switches = file and tonumber(file:read('a')) or 0
    if file then file:close() end
    print('connections: ' .. table.concat(sockets, ' ') .. ';')
    file = io.open(counter, 'w')
    file:write(switches + 1)
    file:close()
    if switches < 3 then
      tv_utils.set_new_scene_data(tv_utils.get_demo_zip_filename(), -1, -1, 0, '')
    else
      tv_app.stop_demo()
    end)";
  for (const std::string threads : {"0", "1"}) {
    SCOPED_TRACE("render threads " + threads);
    std::filesystem::remove(demos_.path("switches"));
    const std::string elements = window("w", "separate_render_thread='" + threads + "'") + script("INIT", record);
    ASSERT_EQ(run(pack(elements)), 0);
    const std::string text = log();
    std::vector<std::string> connections;
    for (std::string_view rest = text; rest.find("connections: ") != rest.npos;) {
      rest.remove_prefix(rest.find("connections: "));
      connections.emplace_back(tvc::utils::take_until(rest, ';'));
    }
    ASSERT_EQ(connections.size(), 4u);
    EXPECT_THAT(connections[0], HasSubstr("socket:"));
    for (const std::string& later : connections) EXPECT_EQ(later, connections[0]);
  }
}

TEST_F(Loading, WindowsOnOneLayerDrawTheSameMesh) {
  const std::string program = R"(<gpu_program name='green'>
    <raw_data_vs>#version 150
      in vec4 tve3d_Position; void main() { gl_Position = tve3d_Position; }</raw_data_vs>
    <raw_data_ps>#version 150
      out vec4 color; void main() { color = vec4(0, 1, 0, 1); }</raw_data_ps></gpu_program>)";
  const std::string frame = R"(
    tv_renderer.set_viewport(0, 0, tv_window.getsize(0))
    tv_renderer.clear_color_depth_buffers(1, 0, 0, 1, 1)
    tv_gpu_program.bind(tv_node.getid('green'))
    tv_object.render(quad)
    tv_utils.do_screenshot(tv_window.getsize(0) .. '.jpg', 0))";
  for (const std::string core : {"0", "1"}) {
    SCOPED_TRACE("core profile " + core);
    const std::string context = "gl_version_major='3' gl_version_minor='2' gl_core_profile='" + core + "' ";
    std::string elements =
        program + script("INIT", "quad = quad or tv_mesh.create_quad(2, 2)") + script("FRAME", frame);
    for (const std::string width : {"40", "50", "60"})
      elements += "<window " + context + "width='" + width + "' height='40'/>";
    ASSERT_EQ(run(pack(elements), {"/benchmark_duration_ms=1000"}), 0);
    for (const char* file : {"40.jpg", "50.jpg", "60.jpg"})
      EXPECT_GT(Picture(demos_.path(file)).at(20, 20)[1], 240) << file;
  }
}

TEST_F(Loading, ThePackerTellsItsUseWhenAskedAndWhenItIsNotFollowed) {
  Process asked({build_path("tools/pack"), "--help"});
  EXPECT_EQ(asked.wait(), 0);
  EXPECT_THAT(asked.output(), HasSubstr("pack --assets FOLDER OUT"));
  Process mistaken({build_path("tools/pack"), "--assets", demos_.path()});
  EXPECT_EQ(mistaken.wait(), 2);
  EXPECT_THAT(mistaken.errors(), HasSubstr("usage: pack FOLDER OUT"));
}

TEST_F(Loading, ThePackerRefusesWhatNoPlayerCouldPlay) {
  const std::pair<ZipEntries, std::string> cases[] = {
      {{{"init.lua", ""}}, "has no main.xml"},
      {{{"main.xml", " \n"}}, "main.xml is empty: no player could play it"},
      {{{"main.xml", "<tarvon>\n<window>\n</tarvon>"}},
       "main.xml is not well-formed XML (XML_ERROR_MISMATCHED_ELEMENT on line 2): no player could play it"},
      {{{"main.xml", "<!-- a scene later -->"}}, "main.xml holds no element"},
      {{{"main.xml", "<scene/>"}}, "main.xml has the root <scene> instead of <tarvon> or <vantorel>"},
      {{{"main.xml", "<vantorel/>"}}, "main.xml has no script: no player could play it"},
      {{{"main.xml", "<tarvon><window/><gpu_program/><window><script/></window></tarvon>"}}, "main.xml has no script"},
      {{{"main.xml/", ""}}, "main.xml cannot be read"},
      {{{"main.bin", "junk"}}, "main.bin is no binary scene: no player could play it"},
      {{{"main.xml", ""}, {"main.bin", "junk"}}, "main.xml is empty, and "},
      {{{"main.xml", "<vantorel/>"}, {"main.bin", binary_scene(script("INIT", ""))}},
       "main.xml has no script: no player could play it"},
      {{{"main.xml", scene_of_a_wide_window()}},
       "main.xml has an element <window> of more than 256 attributes on line 1: no player could play it"},
  };
  for (const auto& [files, message] : cases) {
    const TempDir folder, out;
    for (const auto& [name, contents] : files) {
      if (name.ends_with('/')) {
        std::filesystem::create_directory(folder.path(name));
      } else {
        folder.write(name, contents);
      }
    }
    Process packer({build_path("tools/pack"), folder.path(), out.path("demo.tvez")});
    EXPECT_EQ(packer.wait(), 1) << message;
    EXPECT_THAT(packer.errors(), HasSubstr(message));
    EXPECT_TRUE(std::filesystem::is_empty(out.path())) << message;
  }
}

/// Every file below `folder`, hidden ones too, with its contents.
ZipEntries files_below(const std::string& folder) {
  ZipEntries files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    files[entry.path().lexically_relative(folder)] = entry.is_regular_file() ? read_file(entry.path()) : "folder";
  }
  return files;
}

TEST_F(Loading, ThePackerTakesWhatLinksInTheFolderLeadTo) {
  namespace fs = std::filesystem;
  const TempDir shared, folder;
  shared.write("pics/a.lua", "print('from a linked ' .. 'folder')");
  shared.write("b.lua", "print('from a linked ' .. 'file')");
  folder.write("main.xml", scene("<script name='a' run_mode='INIT' filename='assets/a.lua'/>"
                                 "<script name='b' run_mode='INIT' filename='b.lua'/>"));
  fs::create_directory_symlink(shared.path("pics"), folder.path("assets"));
  fs::create_symlink(shared.path("b.lua"), folder.path("b.lua"));
  ASSERT_EQ(Process({build_path("tools/pack"), folder.path(), demos_.path("linked.tvez")}).wait(), 0);
  fs::remove_all(shared.path());
  EXPECT_EQ(run(demos_.path("linked.tvez"), kOneFrame), 0);
  EXPECT_TRUE(logs("from a linked folder"));
  EXPECT_TRUE(logs("from a linked file"));
}

TEST(Packer, RefusesToWriteInsideTheFolderThatItPacks) {
  const TempDir folder, elsewhere;
  folder.write("main.xml", scene(script("INIT", "print 'packed'")));
  folder.write("init.lua", "-- the user's work");
  folder.write("sub/a.lua", "");
  std::filesystem::create_directory_symlink(folder.path(), elsewhere.path("link"));
  std::filesystem::create_symlink(folder.path("main.xml"), elsewhere.path("to_main.xml"));
  const ZipEntries before = files_below(folder.path());
  for (const std::string& out : {
           folder.path("main.xml"),
           folder.path("init.lua"),
           folder.path("sub/a.lua"),
           folder.path("new.tvez"),
           folder.path(".hidden.tvez"),
           folder.path("sub/../main.xml"),
           elsewhere.path("link/main.xml"),
           elsewhere.path("link/sub/../new.tvez"),
           elsewhere.path("to_main.xml"),
           folder.path("sub"),
       }) {
    Process packer({build_path("tools/pack"), folder.path(), out});
    EXPECT_EQ(packer.wait(), 1) << out;
    EXPECT_THAT(packer.errors(), HasSubstr(out + " is inside " + folder.path() + ", the folder being packed"));
    EXPECT_EQ(files_below(folder.path()), before) << out;
  }
  for (const std::string& out : {folder.path(), folder.path("sub/.."), elsewhere.path("link/")}) {
    Process packer({build_path("tools/pack"), folder.path(), out});
    EXPECT_EQ(packer.wait(), 1) << out;
    EXPECT_THAT(packer.errors(), HasSubstr(out + " is the folder being packed"));
    EXPECT_EQ(files_below(folder.path()), before) << out;
  }
  // A ".." would lead back into the folder, but the system finds no way through a folder that is not there.
  Process through_nothing({build_path("tools/pack"), folder.path(), folder.path("no_folder/../main.xml")});
  EXPECT_EQ(through_nothing.wait(), 1);
  EXPECT_THAT(through_nothing.errors(), HasSubstr(": there is no folder " + folder.path("no_folder") + "\n"));
  EXPECT_EQ(files_below(folder.path()), before);
  Process assets({build_path("tools/pack"), "--assets", folder.path(), folder.path("assets.dat")});
  EXPECT_EQ(assets.wait(), 1);
  EXPECT_EQ(files_below(folder.path()), before);
}

/// The container that `path` holds, as the player reads it with the build's keys.
std::string unpacked(const std::string& path) {
  const tvc::Bytes key = tvc::read_key(tvc::Key::kContainer, build_path("bin/keys.conf")).value();
  const std::optional<tvc::Bytes> archive = host::host_read_ciphered_scene(path, key);
  return archive ? std::string(tvc::as_text(*archive)) : "";
}

/// Puts a socket at `path`, as a server that listens there would.
void bind_socket(const std::string& path) {
  sockaddr_un address{.sun_family = AF_UNIX, .sun_path = {}};
  ASSERT_LT(path.size(), sizeof(address.sun_path));
  path.copy(address.sun_path, path.size());
  const int descriptor = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_EQ(bind(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
  close(descriptor);
}

TEST(Packer, WritesThroughLinksAndReplacesNothingButAFile) {
  using Type = std::filesystem::file_type;
  const TempDir folder, out;
  folder.write("main.xml", scene(script("INIT", "print 'packed'")));
  ASSERT_EQ(mkfifo(out.path("fifo").c_str(), 0600), 0);
  bind_socket(out.path("socket"));
  std::filesystem::create_directory(out.path("folder"));
  std::filesystem::create_symlink("/dev/null", out.path("to_null"));
  std::filesystem::create_symlink("fifo", out.path("to_fifo"));
  std::filesystem::create_symlink("nothere/x.tvez", out.path("to_nothere"));
  std::filesystem::create_symlink("nothere/..", out.path("above_nothere"));
  std::filesystem::create_symlink("nothere/", out.path("to_no_folder"));
  // What stands at the output, what it must still be afterwards, and what the packer says of it.
  std::vector<std::tuple<std::string, Type, std::string>> refused = {
      {out.path("fifo"), Type::fifo, " is a FIFO: only a regular file is replaced"},
      {out.path("socket"), Type::socket, " is a socket: only a regular file is replaced"},
      {out.path("folder"), Type::directory, " is a folder: only a regular file is replaced"},
      {out.path("to_null"), Type::symlink,
       " leads to /dev/null, which is a character device: only a regular file is replaced"},
      {out.path("to_fifo"), Type::symlink, " leads to " + out.path("fifo") + ", which is a FIFO"},
      {out.path("to_nothere"), Type::symlink, ": there is no folder " + out.path("nothere")},
      {out.path("above_nothere"), Type::symlink, ": there is no folder " + out.path("nothere")},
      {out.path("to_no_folder") + "/x.tvez", Type::not_found,
       ": there is no folder " + out.path("to_no_folder") + ", only a link to nothere/"},
  };
  // Only root can make a device node; the link to /dev/null stands for one otherwise.
  if (geteuid() == 0) {
    ASSERT_EQ(mknod(out.path("device").c_str(), S_IFCHR | 0600, makedev(1, 3)), 0);
    refused.emplace_back(out.path("device"), Type::character,
                         " is a character device: only a regular file is replaced");
  }
  for (const auto& [path, type, message] : refused) {
    Process packer({build_path("tools/pack"), folder.path(), path});
    EXPECT_EQ(packer.wait(), 1) << path;
    EXPECT_THAT(packer.errors(), HasSubstr(path + message));
    EXPECT_EQ(std::filesystem::symlink_status(path).type(), type) << path;
  }
  EXPECT_TRUE(std::filesystem::is_empty(out.path("folder")));
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
  EXPECT_FALSE(std::filesystem::exists(out.path(".zip.tmp")));

  // A link keeps pointing where it did, to a file that it may also bring into being; a relative one is read from its
  // own folder.
  out.write("sub/old.tvez", "an older build");
  std::filesystem::create_symlink("sub/old.tvez", out.path("to_old"));
  std::filesystem::create_symlink("new.tvez", out.path("sub/to_new"));
  for (const auto& [link, target] : {std::pair{"to_old", "sub/old.tvez"}, {"sub/to_new", "sub/new.tvez"}}) {
    Process packer({build_path("tools/pack"), folder.path(), out.path(link)});
    EXPECT_EQ(packer.wait(), 0) << packer.errors();
    EXPECT_TRUE(std::filesystem::is_symlink(out.path(link))) << link;
    EXPECT_THAT(unpacked(out.path(target)), HasSubstr("main.xml")) << target;
  }
  for (const auto& [name, contents] : files_below(out.path())) EXPECT_FALSE(name.ends_with(".tmp")) << name;
}

TEST(Packer, FollowsNoLinkInASharedFolderThatAStrangerMade) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can give a link to another user";
  const TempDir folder, shared, out;
  folder.write("main.xml", scene(script("INIT", "print 'packed'")));
  std::filesystem::permissions(shared.path(), std::filesystem::perms::all | std::filesystem::perms::sticky_bit);
  const std::string planted = shared.path("demo.tvez");
  std::filesystem::create_symlink(out.path("x"), planted);
  ASSERT_EQ(lchown(planted.c_str(), 65534, 65534), 0);
  Process packer({build_path("tools/pack"), folder.path(), planted});
  EXPECT_EQ(packer.wait(), 1);
  EXPECT_EQ(packer.errors(), "pack: cannot write " + planted + ": " + planted +
                                 " is a link in a shared folder that neither you nor the folder's owner made\n");
  EXPECT_TRUE(std::filesystem::is_empty(out.path()));

  // One of the user's own is followed.
  ASSERT_EQ(lchown(planted.c_str(), 0, 0), 0);
  EXPECT_EQ(Process({build_path("tools/pack"), folder.path(), planted}).wait(), 0);
  EXPECT_THAT(unpacked(out.path("x")), HasSubstr("main.xml"));
}

TEST(Packer, NamesAFileThatItCannotRead) {
  const TempDir folder, out;
  folder.write("main.xml", scene(script("INIT", "print 'packed'")));
  const std::string secret = folder.write("secret.lua", "");
  std::filesystem::permissions(secret, std::filesystem::perms::none);
  // Without the right to read any file, as a user other than the owner.
  std::vector<std::string> command = {build_path("tools/pack"), folder.path(), out.path("demo.tvez")};
  if (geteuid() == 0) command.insert(command.begin(), {"setpriv", "--bounding-set=-all"});
  Process packer(command);
  EXPECT_EQ(packer.wait(), 1);
  EXPECT_EQ(packer.errors(), "pack: cannot read " + secret + ": Permission denied\n");
  EXPECT_TRUE(std::filesystem::is_empty(out.path()));
}

TEST(Packer, NamesWhatInTheFolderItCannotPack) {
  namespace fs = std::filesystem;
  // What is made in the folder, and what the packer says of it after the folder's path.
  std::vector<std::pair<std::function<void(const TempDir&)>, std::string>> cases = {
      {[](const TempDir& folder) {
         folder.write("locked/a.lua", "");
         fs::permissions(folder.path("locked"), fs::perms::none);
       },
       "cannot read {}/locked: Permission denied"},
      {[](const TempDir& folder) {
         folder.write("sub/a.lua", "");
         ASSERT_EQ(mkfifo(folder.path("sub/pipe").c_str(), 0600), 0);
       },
       "{}/sub/pipe is a FIFO: only files and folders are packed"},
      {[](const TempDir& folder) { bind_socket(folder.path("socket")); },
       "{}/socket is a socket: only files and folders are packed"},
      {[](const TempDir& folder) { fs::create_symlink("/dev/zero", folder.path("zero")); },
       "{}/zero leads to /dev/zero, which is a character device: only files and folders are packed"},
      {[](const TempDir& folder) { fs::create_symlink("pics/gone.png", folder.path("gone.png")); },
       "{}/gone.png is a link to pics/gone.png, where there is nothing"},
      {[](const TempDir& folder) {
         folder.write("sub/a.lua", "");
         fs::create_directory_symlink("..", folder.path("sub/up"));
       },
       "{}/sub/up leads to {}, which holds it: it would be packed without end"},
  };
  // Only root can make a device node.
  if (geteuid() == 0) {
    cases.emplace_back(
        [](const TempDir& folder) { ASSERT_EQ(mknod(folder.path("null").c_str(), S_IFCHR | 0600, makedev(1, 3)), 0); },
        "{}/null is a character device: only files and folders are packed");
  }
  for (const auto& [make, message] : cases) {
    const TempDir folder, out;
    folder.write("main.xml", scene(script("INIT", "print 'packed'")));
    make(folder);
    // Without the right to read what it may not, as a user other than the owner.
    std::vector<std::string> command = {build_path("tools/pack"), folder.path(), out.path("demo.tvez")};
    if (geteuid() == 0) command.insert(command.begin(), {"setpriv", "--bounding-set=-all"});
    Process packer(command);
    EXPECT_EQ(packer.wait(), 1) << message;
    std::string expected = "pack: " + message + '\n';
    const std::string base = fs::path(folder.path()).parent_path();  // without the last slash
    for (size_t at; (at = expected.find("{}")) != std::string::npos;) expected.replace(at, 2, base);
    EXPECT_EQ(packer.errors(), expected);
    EXPECT_TRUE(fs::is_empty(out.path()));
    std::error_code absent;
    fs::permissions(folder.path("locked"), fs::perms::owner_all, absent);  // so that it can be removed
  }
}

}  // namespace
}  // namespace test
