// pyrotex --demofile

#include <filesystem>

#include "core/runtime/zip.h"
#include "tests/cli/program_fixture.h"
#include "tests/support/zip_archive.h"

namespace {

using testing::HasSubstr;

const std::string kSay = "function say(text) io.write(text, '\\n') io.flush() end ";

std::string scene(const std::string& window_attributes = {}) {
  return "<tarvon><window name='w' title='My scene' " + window_attributes + R"(/>
    <script name='init' run_mode='INIT' filename='init.lua'/>
    <script name='frame' run_mode='FRAME' filename='frame.lua'/>
    <script name='end' run_mode='TERMINATE'><raw_data>say("frames: " .. frames .. ", panels: " .. panels)</raw_data></script>
  </tarvon>)";
}

size_t times_in(const std::string& output, const std::string& text) {
  size_t times = 0;
  for (size_t at = output.find(text); at != std::string::npos; at = output.find(text, at + 1)) ++times;
  return times;
}

class DemoFile : public ProgramTest {
 protected:
  /// Writes the files, and gives the options that run `name` among them.
  std::string options(const std::string& name = "demo/main.xml") {
    for (const auto& [file, text] : files) dir.write("demo/" + file, text);
    return "--width 160 --height 120 --demofile " + dir.path(name) + " ";
  }

  test::TempDir dir;
  test::ZipEntries files = {
      {"main.xml", scene()},
      {"init.lua", kSay + R"(frames, panels = 0, 0
        function demo_osi_imgui() panels = panels + 1 end
        say(tv_app.get_data_str128("run_mode") .. " with samples: " .. tv_app.get_data_int("msaa_samples")))"},
      {"frame.lua", "frames = frames + 1"},
  };
};

TEST_F(DemoFile, RunsAsAPlainSceneAZipAndAContainer) {
  const std::string plain = options(), zip = options("demo.zip"), container = options("demo.tvez");
  test::write_zip(dir.path("demo.zip"), files);
  ASSERT_EQ(test::Process({test::build_path("tools/pack"), dir.path("demo"), dir.path("demo.tvez")}).wait(), 0);

  for (const std::string& demo : {plain, zip, container}) {
    EXPECT_THAT(output_of(demo + "--max-frames 3 --msaa 4 --width 800"),
                testing::AllOf(testing::StartsWith("demo with samples: 4\n"), HasSubstr(": My scene (built-in: NO)\n"),
                               HasSubstr("frames: 3, panels: 3\n")));
  }
}

TEST_F(DemoFile, ItsScoreRowsAreNamedAsTheStatisticsNameIt) {
  EXPECT_THAT(output_of(options() + "--max-frames 2"), HasSubstr("- demo                 : My scene (built-in: NO)\n"));
  const std::vector<Row> rows = read_csv(bin.path("_scores_maxframes.csv"));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].at("demo"), "My scene");
}

TEST_F(DemoFile, TheExampleRunsWithoutAnError) {
  output_of("--max-frames 3 --demofile " + test::source_path("examples/stress_test/main.xml"));
  EXPECT_THAT(test::read_file(bin.path("_pyrotex_log.txt")), testing::Not(HasSubstr("[error]")));
}

// What the engine says of its own accord goes to the standard error, once, as the script errors that it catches do.
TEST_F(DemoFile, AFailingFrameAndAWindowThatIsNotPlayedAreNamedOnce) {
  files["main.xml"] = R"(<tarvon><window name='w' title='My scene'/><window name='side' title='Side' layer='1'/>
    <script name='frame' run_mode='FRAME' filename='frame.lua'/>
    <script name='side_init' run_mode='INIT' layer='1'><raw_data>x = 1</raw_data></script></tarvon>)";
  files["frame.lua"] = R"(n = (n or 0) + 1
    if n == 1 then tv_renderer.clear_color_depth_bufer(0, 0, 0, 1, 1) end
    if n >= 3 then error('worn out') end)";
  const std::string output = output_of(options() + "--max-frames 6");
  const auto count = [&](const std::string& text) { return times_in(output, text); };
  // A script is named by its file within the demo's folder, as tarvon names it.
  EXPECT_EQ(count("pyrotex: A frame failed: script frame: [string \"frame.lua\"]:2: attempt to call a nil value "
                  "(field 'clear_color_depth_bufer')\n"),
            1u)
      << output;
  EXPECT_EQ(count("pyrotex: script frame: [string \"frame.lua\"]:3: worn out\n"), 1u);
  EXPECT_EQ(
      count(
          "pyrotex: The scene's window side (\"Side\") is not played, nor the 1 script of its layer 1: pyrotex plays a "
          "scene's first window only, tarvon plays them all.\n"),
      1u);
}

// A file that a script asks for and that is not there is one line, which names what asked for it.
TEST_F(DemoFile, WhatAScriptLoadsAndIsNotThereIsOneLineOnTheConsole) {
  files["init.lua"] += R"(
    local dir = tv_utils.get_demo_dir()
    tv_model.create_from_file("lost.obj", dir, dir)
    tv_texture.create_from_file("lost.png", 0, 0)
    tv_gpu_program.create_from_file("lost.glsl", 0)
    for _ = 1, 3 do tv_utils.exe_script("wokrer", 0) end)";
  const std::string output = output_of(options() + "--max-frames 2");
  for (const std::string& line : {
           // The place in the script that asked for it comes first, as in Lua's own messages.
           "pyrotex: [string \"init.lua\"]:5: Unable to load the model " + dir.path("demo/lost.obj") +
               ": there is no such file.\n",
           "pyrotex: [string \"init.lua\"]:6: ***Texture loading failed (" + dir.path("demo/lost.png") +
               "): no such file\n",
           std::string("pyrotex: [string \"init.lua\"]:7: "),
           "the shader file " + dir.path("demo/lost.glsl") + " is empty or cannot be read.\n",
           std::string("pyrotex: [string \"init.lua\"]:8: No script of the scene is called \"wokrer\": nothing is "
                       "run.\n"),
       }) {
    EXPECT_EQ(times_in(output, line), 1u) << line << "\n" << output;
  }
  EXPECT_EQ(times_in(output, "lost.png"), 1u) << output;
  EXPECT_EQ(times_in(test::read_file(bin.path("_pyrotex_log.txt")), "No script of the scene is called"), 1u);
}

// What tarvon gives too: the time that a benchmark counts frames for, and 0 in a run that is no benchmark.
TEST_F(DemoFile, ScriptsAreGivenTheDurationOfTheBenchmark) {
  files["init.lua"] += "\nsay('duration: ' .. tv_app.get_benchmark_duration()) tv_app.stop_demo()";
  for (const auto& [arguments, duration] : {
           std::pair{"--max-frames 5", "0"},
           {"--benchmark --no-score-box --duration-ms 1500", "1500"},
           {"--benchmark --no-score-box", "60000"},
           {"--benchmark --no-score-box --duration-ms 1500 --max-frames 9", "0"},
       }) {
    EXPECT_THAT(output_of(options() + arguments), HasSubstr(std::string("duration: ") + duration + "\n")) << arguments;
  }
}

// docs/plugins.md: a plug-in that fails to start is named once, and comes to no later call.
TEST_F(DemoFile, APluginThatFailsToInitialiseIsMadeAndNamedOnce) {
  bin.add_plugin(STAND_IN_PLUGIN, "plugin_tvc_cuda_x64.so");
  files["init.lua"] += "\nsay('devices: ' .. tv_cuda.get_num_devices() .. ', ' .. tv_cuda.get_num_devices())";
  const Outcome outcome =
      run(options() + "--max-frames 2", {"TARVON_STAND_IN=10 CUDA", "TARVON_STAND_IN_FAILS=initialize"});
  EXPECT_THAT(outcome.output, HasSubstr("devices: 0, 0\n"));
  EXPECT_EQ(times_in(outcome.errors, "CUDA plugin of plugin_tvc_cuda_x64.so is not used: its initialize() failed."), 1u)
      << outcome.errors;
  const std::string log = test::read_file(bin.path("_pyrotex_log.txt"));
  for (const char* call : {"[CUDA] initialize", "[CUDA] deleted"}) EXPECT_EQ(times_in(log, call), 1u) << call;
  EXPECT_EQ(times_in(log, "[CUDA] terminate"), 0u) << "it did not initialise";
}

TEST_F(DemoFile, AnEditThatLeavesItsErrorIsToldAgainAndABrokenOneAsASyntaxError) {
  files["frame.lua"] = "error('stuck')";
  test::Desktop desktop;
  test::Process pyrotex(command(options() + "--no-osi"), desktop.environment());
  const auto told = [&](size_t times) {
    return test::eventually([&] { return times_in(pyrotex.errors(), "[string \"frame.lua\"]:1: stuck\n") >= times; });
  };
  ASSERT_TRUE(told(1)) << pyrotex.errors();
  // Its next frames fail as the first did, which is said once.
  dir.write("demo/frame.lua", "error('stuck') -- mended?");
  ASSERT_TRUE(told(2)) << pyrotex.errors();
  dir.write("demo/frame.lua", "error('stuck'");
  EXPECT_TRUE(test::eventually([&] { return tvc::utils::contains(pyrotex.errors(), "')' expected near <eof>"); }))
      << pyrotex.errors();
  dir.write("demo/frame.lua", "tv_app.stop_demo()");
  EXPECT_EQ(pyrotex.wait(), 0);
  const std::string errors = pyrotex.errors();
  EXPECT_EQ(times_in(errors, "stuck\n"), 2u) << errors;
  const std::string log = test::read_file(bin.path("_pyrotex_log.txt"));
  EXPECT_EQ(times_in(log, "*** SYNTAX ERROR  in script: \"frame\""), 1u) << log;
}

TEST_F(DemoFile, ASceneMayAskForVulkan) {
  files["main.xml"] = scene("renderer_type='Vulkan2'");
  EXPECT_THAT(output_of(options() + "--max-frames 3"),
              testing::AllOf(HasSubstr("- 3D API               : Vulkan"), HasSubstr("frames: 3,")));
  // The renderers that the format knows and this program does not have are replaced by OpenGL, and said so.
  for (const auto& [type, line] :
       {std::pair{"Vulkan",
                  "asks for renderer_type=\"Vulkan\", which pyrotex does not have: it runs OpenGL "
                  "(renderer_type=\"Vulkan2\" runs Vulkan).\n"},
        {"Direct3D12", "asks for renderer_type=\"Direct3D12\", which pyrotex does not have: it runs OpenGL.\n"}}) {
    files["main.xml"] = scene(std::string("renderer_type='") + type + "'");
    const std::string output = output_of(options() + "--max-frames 2");
    EXPECT_EQ(times_in(output, line), 1u) << output;
    EXPECT_THAT(output, HasSubstr("- 3D API               : OpenGL"));
  }
}

// The scene's own windows join the heads-up display's frame and lie above its panels. A Vulkan picture is of the last
// frame shown, so that the scene reads what the frame before showed.
TEST_F(DemoFile, TheScenesOwnWindowsLieAboveTheDisplaysPanels) {
  files["main.xml"] = scene("renderer_type='Vulkan2'");
  files["init.lua"] = kSay + "frames, panels, shot = 0, 0, [[" + dir.path("shot.png") + "]]\ntv_imgui.init()";
  files["frame.lua"] = R"(frames = frames + 1
    tv_vk.clear_color_depth_buffers(0, 0, 1, 1, 1)
    tv_vk.frame_command_buffer_begin()
    tv_imgui.frame_begin(160, 120, -1, -1, 0, 0, 0)
    tv_imgui.window_begin("mine", 60, 60, 0, 30, 1 | 2 | 4, 1, 1)
    tv_imgui.add_rect_to_drawlist(0, 30, 60, 90, 255, 0, 0, 255, 0, 1, 1)
    tv_imgui.window_end()
    tv_imgui.frame_end()
    tv_vk.frame_command_buffer_end()
    if frames == 4 then
      tv_utils.do_screenshot_v4(shot, 30, 60, 1, 1, 0, "png", "")
      local picture = tv_texture.create_from_file_v10(shot, 3, 0, nil, 0)
      say(("in the scene's window: %.1f %.1f %.1f"):format(tv_texture.get_texel_2d(picture, 0, 0)))
    end)";
  EXPECT_THAT(output_of(options() + "--max-frames 4"), HasSubstr("in the scene's window: 1.0 0.0 0.0\n"));
}

// The scene's first draw finds none of the demo's own textures bound, as in tarvon. Mesa's software driver crashed
// building this vertex stage for the logo's mipmapped texture, which the array reaches on the first unit.
TEST_F(DemoFile, AVertexStageThatIndexesASamplerArrayDrawsFromTheFirstFrame) {
  files["main.xml"] = R"(<tarvon><window name='w' gl_version_major='4' gl_version_minor='3' gl_core_profile='1'/>
    <gpu_program name='p' filename_vs='s.vert' filename_ps='s.frag'/>
    <script name='frame' run_mode='FRAME' filename='frame.lua'/></tarvon>)";
  files["s.vert"] = R"(#version 430
    struct Layer { sampler2D image; float weight; };
    uniform sampler2D grid[2][2];
    uniform Layer layers[2];
    uniform int n;
    in vec4 tve3d_Position;
    out vec4 color;
    void main() {
      color = textureLod(grid[n][1], vec2(0.5), 0.0) + texture(layers[n].image, vec2(0.5)) * layers[n].weight;
      gl_Position = tve3d_Position;
    })";
  files["s.frag"] = "#version 430\nin vec4 color;\nout vec4 o;\nvoid main() { o = color + vec4(0.5); }\n";
  files["frame.lua"] = R"(quad = quad or tv_mesh.create_quad(1, 1)
    local program = tv_node.getid("p")
    tv_gpu_program.bind(program)
    tv_gpu_program.uniform1i(program, "n", 1)
    tv_object.render(quad))";
  output_of(options() + "--max-frames 3");
  EXPECT_THAT(test::read_file(bin.path("_pyrotex_log.txt")), testing::Not(HasSubstr("[error]")));
}

TEST_F(DemoFile, WhatAVulkanSceneAsksForAndDoesNotGetIsNamedAsTarvonNamesIt) {
  files["main.xml"] = scene(
      "renderer_type='Vulkan2' vulkan_instance_layers='VK_LAYER_NONE_SUCH' "
      "vulkan_device_extensions='VK_KHR_swapchain VK_NONE_SUCH'");
  // The loader names each layer that it inserts, and so shows that the validation layer --vk-debug asks for reaches
  // the scene's window too.
  EXPECT_THAT(
      output_of(options() + "--max-frames 2 --gpu-index 5 --vk-debug", {"VK_LOADER_DEBUG=layer"}),
      testing::AllOf(
          HasSubstr("pyrotex: There is no GPU 5 for Vulkan: GPU 0 draws.\n"),
          HasSubstr("pyrotex: The demo goes without the Vulkan instance layer VK_LAYER_NONE_SUCH, which is not "
                    "installed (the scene's vulkan_instance_layers).\n"),
          HasSubstr("pyrotex: The demo goes without the Vulkan device extension VK_NONE_SUCH, which GPU 0 does not "
                    "offer (the scene's vulkan_device_extensions).\n"),
          HasSubstr("Insert instance layer \"VK_LAYER_KHRONOS_validation\"")));
  EXPECT_THAT(output_of(options() + "--max-frames 2 --vk-debug", {"VK_LAYER_PATH=/nowhere"}),
              HasSubstr("The run goes without the Vulkan instance layer VK_LAYER_KHRONOS_validation, which is not "
                        "installed (--vk-debug).\n"));
}

TEST_F(DemoFile, TheValidationLayerThatASceneAsksForIsLoadedAsForVkDebug) {
  files["main.xml"] = scene("renderer_type='Vulkan2' renderer_options='vulkan_enable_validation_layer'");
  EXPECT_THAT(output_of(options() + "--max-frames 2", {"VK_LOADER_DEBUG=layer"}),
              HasSubstr("Insert instance layer \"VK_LAYER_KHRONOS_validation\""));
  EXPECT_THAT(output_of(options() + "--max-frames 2", {"VK_LAYER_PATH=/nowhere"}),
              HasSubstr("The run goes without the Vulkan instance layer VK_LAYER_KHRONOS_validation, which is not "
                        "installed (the scene's renderer_options).\n"));
}

TEST_F(DemoFile, TheExampleOfVulkanNamesItsMissingModulesUntilTheyAreCompiled) {
  const std::string example = test::source_path("examples/vulkan/");
  for (const char* file : {"main.xml", "init.lua", "frame.lua", "spirv/ring.vert", "spirv/ring.frag"}) {
    dir.write(std::string("vulkan/") + file, test::read_file(example + file));
  }
  const std::string run = "--width 160 --height 120 --max-frames 2 --demofile " + dir.path("vulkan/main.xml");
  // Each once, with where it was looked for and how to make it.
  const std::string output = output_of(run);
  for (const char* stage : {"vert", "frag"}) {
    const std::string module = std::string("spirv/ring.") + stage + ".spv";
    EXPECT_EQ(times_in(output, "pyrotex: GPU program ring - the SPIR-V module " + module +
                                   " is missing: it is not at " + dir.path("vulkan/" + module) +
                                   ". Compile it from its GLSL text first, as README "
                                   "says: glslangValidator -V -o " +
                                   module + " spirv/ring." + stage + "\n"),
              1u)
        << output;
  }
  EXPECT_THAT(output, testing::Not(HasSubstr("::zip::")));

  // As the documents tell.
  for (const char* stage : {"vert", "frag"}) {
    const std::string source = dir.path("vulkan/spirv/ring.") + stage;
    ASSERT_EQ(test::Process({TARVON_GLSLANG, "-V", "-o", source + ".spv", source}).wait(), 0);
  }
  EXPECT_THAT(output_of(run), testing::Not(HasSubstr("GPU program ring")));
  EXPECT_THAT(test::read_file(bin.path("_pyrotex_log.txt")), testing::Not(HasSubstr("[error]")));
}

TEST_F(DemoFile, AnEditTakesEffectWhileItRunsAndTheMouseReachesTheScripts) {
  test::Desktop desktop;
  test::Process pyrotex(command(options() + "--no-osi"), desktop.environment());
  const std::string window = desktop.wait_for_window("My scene");
  desktop.xdotool("mousemove --window " + window + " 30 40");
  dir.write("demo/frame.lua", R"(
    local x, y = tv_input.mouse_get_position()
    if x == 30 and y == 40 then tv_app.stop_demo() end)");
  EXPECT_EQ(pyrotex.wait(), 0);
  EXPECT_THAT(pyrotex.output(), HasSubstr("*** WARNING *** demo stopped.\n"));
}

TEST_F(DemoFile, EscapeAndTheCloseButtonInterruptAFrameScriptThatNeverReturns) {
  // After the first second, which gives the window its title.
  files["frame.lua"] =
      "frames = frames + 1 if tv_utils.get_elapsed_time() > 1.5 then say('spinning') while true do end end";
  for (const std::string ending : {"Escape", "closed window"}) {
    SCOPED_TRACE(ending);
    test::Desktop desktop;
    // The limit ends a run whose Escape or close request is lost on a loaded machine, which the score file then tells.
    std::filesystem::remove(bin.path("_scores_maxtime.csv"));
    test::Process pyrotex(command(options() + "--no-osi --max-time 30"), desktop.environment());
    const std::string window = desktop.wait_for_window("My scene");
    ASSERT_TRUE(prints(pyrotex, "spinning\n"));
    if (ending == "Escape") {
      desktop.focus(window);
      desktop.xdotool("key Escape");
    } else {
      desktop.close(window);
    }
    EXPECT_EQ(pyrotex.wait(), 0);
    EXPECT_FALSE(std::filesystem::exists(bin.path("_scores_maxtime.csv"))) << "the run went on until its limit";
    EXPECT_THAT(pyrotex.output(), testing::ContainsRegex("frames: [0-9]+, panels: 0\n")) << "the TERMINATE script ran";
    EXPECT_THAT(
        test::read_file(bin.path("_pyrotex_log.txt")),
        HasSubstr("script frame has not returned since the demo was asked to stop, its Lua code is interrupted."));
  }
}

TEST_F(DemoFile, TheStateThatAnInitScriptSetsOutlivesTheHeadsUpDisplay) {
  // The display and the logo draw over every frame with their own blending, viewport, program and culling.
  files["main.xml"] = R"(<tarvon><window name='w' gl_version_major='3' gl_version_minor='3'/>
    <gpu_program name='white'>
      <raw_data_vs>#version 330
        in vec4 tve3d_Position; void main() { gl_Position = tve3d_Position; }</raw_data_vs>
      <raw_data_ps>#version 330
        out vec4 color; void main() { color = vec4(1); }</raw_data_ps>
    </gpu_program>
    <gpu_program name='placed'>
      <raw_data_vs>#version 330
        in vec4 tve3d_Position; uniform mat4 tve3d_ModelViewProjectionMatrix;
        void main() { gl_Position = tve3d_ModelViewProjectionMatrix * tve3d_Position; }</raw_data_vs>
      <raw_data_ps>#version 330
        out vec4 color; void main() { color = vec4(1); }</raw_data_ps>
    </gpu_program>
    <script name='init' run_mode='INIT' filename='init.lua'/><script name='frame' run_mode='FRAME' filename='frame.lua'/>
  </tarvon>)";
  const struct {
    const char* what;
    const char* init;   ///< What the scene sets once.
    const char* frame;  ///< What it does before it draws a quad over the whole viewport.
    const char* middle;
  } kCases[] = {
      {"blending that keeps what is there", "tv_renderer.set_blending_state(1) tv_renderer.set_blending_factors(0, 1)",
       "tv_gpu_program.bind(white)", "0.0"},
      {"a viewport in a corner", "tv_renderer.set_viewport(0, 0, 8, 8)", "tv_gpu_program.bind(white)", "0.0"},
      {"a bound program", "tv_gpu_program.bind(white)", "", "1.0"},
      {"culling, until the rasterizer's next change",
       "tv_renderer.rasterizer_set_cull_face(3) tv_renderer.rasterizer_set_cull_state(1) "
       "tv_renderer.rasterizer_apply_states()",
       "tv_gpu_program.bind(white) tv_renderer.rasterizer_set_ccw(1) tv_renderer.rasterizer_apply_states()", "0.0"},
      // The quad's faces run clockwise, so culling the front ones keeps it. The logo applies the rasterizer's
      // state as it is pending.
      {"culling as applied, not as pending",
       "tv_renderer.rasterizer_set_cull_face(2) tv_renderer.rasterizer_set_cull_state(1) "
       "tv_renderer.rasterizer_apply_states() tv_renderer.rasterizer_set_cull_face(1)",
       "tv_gpu_program.bind(white)", "1.0"},
      // The logo's camera measures in pixels, and would leave the quad a dot in the middle.
      {"a camera that fits the quad to the window",
       "camera = tv_camera.create_ortho(-1, 1, -1, 1, 1, 10) tv_camera.set_position(camera, 0, 0, 5) "
       "tv_camera.set_lookat(camera, 0, 0, 0) tv_camera.set_viewport(camera, 0, 0, tv_window.getsize(0)) "
       "tv_camera.bind(camera)",
       "tv_gpu_program.bind(tv_node.getid('placed'))", "1.0"},
  };
  for (const auto& [what, init, frame, middle] : kCases) {
    files["init.lua"] = kSay + "white, quad, frames = tv_node.getid('white'), tv_mesh.create_quad(2, 2), 0\n" + init +
                        "\nshot = [[" + dir.path("shot.png") + "]]";
    files["frame.lua"] =
        std::string("frames = frames + 1\ntv_renderer.clear_color_depth_buffers(0, 0, 0, 1, 1)\n") + frame + R"(
      tv_object.render(quad)
      if frames == 3 then
        tv_utils.do_screenshot_v4(shot, 60, 60, 1, 1, 0, "png", "")
        local picture = tv_texture.create_from_file_v10(shot, 3, 0, nil, 0)
        say(("the quad's middle in frame 3: %.1f"):format(tv_texture.get_texel_2d(picture, 0, 0)))
      end)";
    EXPECT_THAT(output_of(options() + "--max-frames 3"),
                HasSubstr(std::string("the quad's middle in frame 3: ") + middle + "\n"))
        << what;
  }
}

TEST_F(DemoFile, AScriptThreadThatNeverReturnsKeepsNoEndingWaiting) {
  files["main.xml"] = R"(<tarvon><window name='w'/>
    <script name='init' run_mode='INIT' filename='init.lua'/><script name='frame' run_mode='FRAME' filename='frame.lua'/>
    <script name='z' run_mode='ZOMBIE'><raw_data>while true do tv_utils.thread_sleep(10) end</raw_data></script>
  </tarvon>)";
  files["init.lua"] = "frames = 0 tv_utils.exe_script('z', 1)";
  for (const char* frame : {"frames = frames + 1", "frames = frames + 1 if frames == 3 then tv_app.stop_demo() end"}) {
    files["frame.lua"] = frame;
    output_of(options() + "--max-frames 5");
    EXPECT_THAT(test::read_file(bin.path("_pyrotex_log.txt")), HasSubstr("waiting for script threads to end: z"));
  }
}

TEST_F(DemoFile, OneThatCannotStartFailsWithItsReason) {
  for (const auto& [contents, reason] : {
           std::pair{"plain text", "it is not well-formed XML (XML_ERROR_PARSING_TEXT on line 1)"},
           {"<tarvon>\n<window name='w'\n</tarvon>", "it is not well-formed XML (XML_ERROR_PARSING_ELEMENT on line 2)"},
           {"<other/>", "it has the root <other> instead of <tarvon> or <vantorel>"},
           {"TVEZ0000", "it is not well-formed XML (XML_ERROR_PARSING_TEXT on line 1)"},
           {"TVEZ0000 not a zip", "the container holds no scene: it is damaged, or was packed with other keys"},
           {"", "it is empty"},
       }) {
    const std::string path = dir.write("bad", contents);
    expect_failure(options("bad"), "unable to load the demo (" + path + "): " + reason + ".\n");
  }
  test::write_zip(dir.path("demo.zip"), {{"main.xml", "<tarvon><window name='w'/><script></tarvon>"}});
  expect_failure(options("demo.zip"),
                 "unable to load the demo (" + dir.path("demo.zip") +
                     "): its main.xml is not well-formed XML (XML_ERROR_MISMATCHED_ELEMENT on line 1).");
  EXPECT_THAT(test::read_file(bin.path("_pyrotex_log.txt")),
              HasSubstr("XML parser - error: XML_ERROR_MISMATCHED_ELEMENT on line 1"));

  files["main.xml"] = "<!--" + std::string(tvc::utils::kZipEntryRatioFreeSize, ' ') + "-->" + scene();
  options();  // writes the folder that is packed
  test::write_zip(dir.path("demo.zip"), files);
  ASSERT_EQ(test::Process({test::build_path("tools/pack"), dir.path("demo"), dir.path("demo.tvez")}).wait(), 0);
  for (const std::string name : {"demo.zip", "demo.tvez"}) {
    expect_failure(options(name), "unable to load the demo (" + dir.path(name) + "): main.xml would inflate from ");
  }
  files["main.xml"] = scene();
  files["init.lua"] = "error('out of luck')";
  expect_failure(options(), "out of luck");
  EXPECT_EQ(times_in(run(options()).output, "out of luck"), 1u) << "the reason is told once";
  files["init.lua"] = "this is not Lua";
  expect_failure(options(), "failed: the scene does not compile: script init: ");
  files["init.lua"] = "frames = 0";
  files["main.xml"] = "<tarvon><window name='w'/><texture name='wall' filename='wall.png' absolute_path='0'/></tarvon>";
  files["wall.png"] = "not an image";
  expect_failure(options(),
                 "failed: the scene does not compile: Texture wall error: wall.png cannot be loaded: stb_image refuses "
                 "it: unknown image type (see " +
                     bin.path("_pyrotex_log.txt") + ")\n");
  // A mistyped attribute that leads to the failure is named before it.
  files["main.xml"] = "<tarvon><window name='w'/><texture name='t' filname='t.png'/></tarvon>";
  const Outcome outcome = run(options());
  EXPECT_THAT(outcome.errors, HasSubstr("pyrotex: The scene's <texture name=\"t\"> on line 1 has an unknown attribute "
                                        "filname=\"t.png\""));
  EXPECT_THAT(outcome.errors, HasSubstr("pyrotex: Starting ["));
  files["main.xml"] = scene("gl_version_major='9'");
  expect_failure(options(), "OpenGL 9.1 required but not supported");
}

}  // namespace
