#include "engine/core/xml_scene.h"

#include <gmock/gmock.h>

#include "core/runtime/text.h"
#include "engine/core/builtin_scenes.h"
#include "engine/core/core3d.h"
#include "engine/core/demo_files.h"
#include "engine/core/globals.h"
#include "engine/core/live_coding.h"
#include "engine/core/required_version.h"
#include "engine/core/scene_data.h"
#include "engine/core/scene_detection.h"
#include "engine/core/scene_node_gpu_program.h"
#include "engine/core/scene_node_window.h"
#include "engine/core/script_modules.h"
#include "tests/support/engine/test_engine.h"
#include "tests/support/paths.h"

namespace tve {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

class XmlScene : public testing::Test {
 protected:
  /// Loads one element into a fresh scene and returns its node.
  template <typename Kind>
  Kind& load(const std::string& element) {
    engine.restart();
    EXPECT_TRUE(engine.load("<any_root>" + element + "</any_root>")) << element;
    return *scene().at<Kind>(0);
  }

  SceneData& scene() { return *engine.core().get_scene_data(); }

  test::Engine engine;
  test::TempDir dir;
};

TEST_F(XmlScene, WindowAttributesAreStoredAndBadOnesKeepTheirDefaults) {
  engine.core().demo_files().set_scenegraph_directory("/demos/a/");
  const auto& window = load<SceneNodeWindow>(
      "<window name='w' layer='3' width='320' height='tall' vsync='0' topmost='7' alpha='0.5' gpu_index='2' "
      "render_timer_interval='0' python3_9_home_rel='py/' python3_10_home_rel='py/' python3_10_home='/opt/py' "
      "renderer_type='" +
      std::string(40, 'r') + "'/>");

  EXPECT_STREQ(window.get_name(), "w");
  EXPECT_EQ(window.get_layer_id(), 3);
  EXPECT_EQ(window.width, 320);
  EXPECT_EQ(window.no_dpi_scale_width, 320);
  EXPECT_EQ(window.height, 600);
  EXPECT_FALSE(window.vsync);
  EXPECT_TRUE(window.topmost);
  EXPECT_EQ(window.alpha, 0.5f);
  EXPECT_EQ(window.gpu_index, 2u);
  EXPECT_EQ(window.render_timer_interval, -1);
  EXPECT_EQ(window.renderer_type.size(), 31u);
  EXPECT_STREQ(engine.core().script_modules().python_get_home_dir(3, 9), "/demos/a/py/");
  EXPECT_STREQ(engine.core().script_modules().python_get_home_dir(3, 10), "/opt/py");

  EXPECT_EQ(load<SceneNodeWindow>("<unknown><window/><window/></unknown>").caption, "Tarvon demo");
  EXPECT_EQ(scene().get_num_nodes(SCENE_NODE_WINDOW), 1u);
}

TEST_F(XmlScene, AnUnknownMsaaIsNamedWithTheKnownOnes) {
  EXPECT_EQ(load<SceneNodeWindow>("<window name='w' msaa='4X'/>").msaa, "4X");
  EXPECT_EQ(engine.count_log("The window w asks for the msaa \"4X\", which is not one of \"Off\", \"2X MSAA\", "
                             "\"4X MSAA\", \"8X MSAA\", \"16X MSAA\": it is drawn without anti-aliasing."),
            1);
  engine.clear_log();
  for (const char* known : {"Off", "4X MSAA", "16X MSAA", ""}) {
    load<SceneNodeWindow>(std::string("<window msaa='") + known + "'/>");
    EXPECT_EQ(engine.count_log("asks for the msaa"), 0) << known;
  }
}

TEST_F(XmlScene, AttributesAndWordsThatTheFormatDoesNotKnowAreNamedWithTheirElementAndPassedOver) {
  const struct {
    std::string element;
    std::string line;
  } cases[] = {
      {"<window name='w' widht='800'/>",
       "The scene's <window name=\"w\"> on line 1 has an unknown attribute widht=\"800\", which is passed over "
       "(docs/scene-format.md lists the attributes)."},
      {"<gpu_program name='p' filename_pss='a.frag'/>",
       "The scene's <gpu_program name=\"p\"> on line 1 has an unknown attribute filename_pss=\"a.frag\""},
      {"<script name='s' run_mode='FRMAE'><raw_data>x=1</raw_data></script>",
       "The scene's <script name=\"s\"> on line 1 has an unknown run_mode=\"FRMAE\": the script is a ZOMBIE, which "
       "never runs (run_mode takes ZOMBIE, INIT, FRAME, FRAME2, SIZE, TERMINATE, DRAG_N_DROP, TIMER, PREFRAME)."},
      {"<scirpt name='init' run_mode='INIT' widht='1'/>",
       "The scene's <scirpt name=\"init\"> on line 1 is an unknown element, which is passed over with its attributes "
       "(a scene holds window, gpu_program, texture and script elements)."},
      {"<window name='w' renderer_type='vulkan2'/>",
       "The scene's <window name=\"w\"> on line 1 has an unknown renderer_type=\"vulkan2\": the window runs OpenGL "
       "(renderer_type takes OpenGL, Vulkan2)."},
  };
  for (const auto& c : cases) {
    engine.restart();
    engine.clear_log();
    EXPECT_TRUE(engine.load("<tarvon>" + c.element + "</tarvon>")) << c.element;
    EXPECT_EQ(engine.count_log(c.line), 1) << c.element;
    EXPECT_EQ(engine.count_log("unknown"), 1) << c.element;
  }

  engine.restart();
  engine.clear_log();
  EXPECT_TRUE(engine.load(
      "<tarvon><window name='w' width='800' msaa='Off' renderer_type='Vulkan2' python3_10_home_rel='py/'/>"
      // Known, though not to be had here: the window says so when it starts.
      "<window name='old' renderer_type='Vulkan'/><window name='other' renderer_type='Direct3D12'/>"
      "<gpu_program name='p' filename_ps='a.frag' livecoding_ps='1' glsl_version_ts='#version 450'/>"
      "<texture name='t' filename='t.png'/>"
      "<script name='s' run_mode='FRAME' language='LUA' livecoding_interval='1'><raw_data>x=1</raw_data></script>"
      "</tarvon>"));
  EXPECT_EQ(engine.count_log("unknown"), 0);
}

TEST_F(XmlScene, StageAttributesOverrideTheProgramsAndOtherPlatformsAreLeftOut) {
  const auto& program = load<SceneNodeGpuProgram>(
      "<gpu_program name='elsewhere' target_platform='windows'/>"
      "<gpu_program name='p' target_platform='linux' livecoding='1' livecoding_ps='0' livecoding_update_delay='2' "
      "filename_tes='a.glsl' glsl_version_ts='#version 450'>"
      "<raw_data_gs>old</raw_data_gs><raw_data_gs><![CDATA[a < b]]></raw_data_gs><raw_data/></gpu_program>");

  EXPECT_STREQ(program.get_name(), "p");
  EXPECT_EQ(engine.count_log("GPU program elsewhere can be compiled on windows platform only."), 1);
  EXPECT_TRUE(program.stages[tvc::GPU_SHADER_VERTEX].livecoding);
  EXPECT_FALSE(program.stages[tvc::GPU_SHADER_PIXEL].livecoding);
  EXPECT_EQ(program.stages[tvc::GPU_SHADER_TASK].update_delay, 2);
  EXPECT_EQ(program.stages[tvc::GPU_SHADER_TESS_EVAL].filename, "a.glsl");
  EXPECT_EQ(program.stages[tvc::GPU_SHADER_TASK].glsl_version, "#version 450");
  EXPECT_EQ(program.stages[tvc::GPU_SHADER_GEOMETRY].source, "a < b");
}

TEST_F(XmlScene, ScriptKeywordsAndLiveCodingDefaults) {
  const struct {
    std::string attributes;
    SCRIPT_RUN_MODE mode;
    SCRIPT_LANGUAGE language;
    bool live;
  } cases[] = {
      {"run_mode='FRAME'", SCRIPT_RUN_MODE_FRAME, SCRIPT_LANGUAGE_LUA, true},
      {"run_mode='FRAME2' livecoding='0' livecoding_from_file='1'", SCRIPT_RUN_MODE_FRAME2, SCRIPT_LANGUAGE_LUA, false},
      {"run_mode='frame' language='PYTHON'", SCRIPT_RUN_MODE_ZOMBIE, SCRIPT_LANGUAGE_PYTHON_2, false},
      {"run_mode='TIMER' language='PYTHON_3_12' livecoding='1'", SCRIPT_RUN_MODE_TIMER, SCRIPT_LANGUAGE_PYTHON_3_12,
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.attributes);
    const Script& script =
        *load<SceneNodeScript>("<script " + c.attributes + "><raw_data>x=1</raw_data></script>").get_script();
    EXPECT_EQ(script.get_run_mode(), c.mode);
    EXPECT_EQ(script.get_language(), c.language);
    EXPECT_EQ(script.get_livecoding_state(), c.live);
    EXPECT_STREQ(script.get_source_code(), "\r\nx=1");
  }
}

TEST_F(XmlScene, TextureRawDataIsDecodedAndAbsurdSizesGiveNone) {
  const auto bytes_of = [&](const std::string& size, const std::string& digits) {
    const std::string data = "<raw_data raw_data_size_bytes='" + size + "'>" + digits + "</raw_data>";
    return load<SceneNodeTexture>("<texture>" + data + "</texture>").raw_data;
  };
  EXPECT_THAT(bytes_of("3", "0aFf\n10"), ElementsAre(0x0A, 0xFF, 0x10));
  EXPECT_THAT(bytes_of("3", "0aff"), ElementsAre(0x0A, 0xFF, 0));
  EXPECT_THAT(bytes_of("1", "0aff"), ElementsAre(0x0A));
  EXPECT_THAT(bytes_of("3", ""), IsEmpty());
  EXPECT_LT(bytes_of("200000000", "0aff").size(), 10000u);
  for (const char* size : {"0", "-5", "2000000000"}) EXPECT_THAT(bytes_of(size, "0aff"), IsEmpty()) << size;
}

TEST_F(XmlScene, BadFilesAreLoggedByNameAndAddNothing) {
  std::string wide;
  for (int i = 0; i < 300; ++i) wide += tvc::utils::format(" a%d='1'", i);
  const struct {
    std::string path;
    const char* line;
  } cases[] = {
      {dir.path("missing.xml"), "XML scene parser - unable to open the file"},
      {dir.write("cut.xml", "<tarvon><window></tarvon>"), "XML error name:XML_ERROR_MISMATCHED_ELEMENT"},
      {dir.write("no_root.xml", "<!-- nothing -->"), "unable to find the XML root element. Loading aborted."},
      {dir.write("wide.xml", "<tarvon>\n<window" + wide + "/></tarvon>"),
       "XML scene parser - the scene has an element <window> of more than 256 attributes on line 2. Loading aborted."},
  };
  for (const auto& c : cases) {
    engine.clear_log();
    EXPECT_FALSE(load_xml_scene_graph(engine.core(), c.path.c_str(), 64, 64));
    EXPECT_EQ(engine.count_log(c.line), 1) << c.line;
    EXPECT_EQ(engine.count_log(c.path), 1) << c.path;
    EXPECT_EQ(scene().get_num_nodes(SCENE_NODE_WINDOW), 0u);
  }
}

TEST_F(XmlScene, ExtraRootsAndMissingScriptFilesAreReportedButLoadingGoesOn) {
  const auto path = dir.write("main.xml", "<tarvon><script filename='gone.lua'/></tarvon><tarvon><script/></tarvon>");
  EXPECT_TRUE(load_xml_scene_graph(engine.core(), path.c_str(), 64, 64));
  EXPECT_EQ(scene().get_num_script_nodes(), 1u);
  EXPECT_EQ(engine.count_log("the XML has some nodes outside root node <tarvon>"), 1);
  EXPECT_EQ(engine.count_log(" " + std::string(46, '*')), 2);
  EXPECT_EQ(engine.count_log("Lua/Python - loading " + dir.path("gone.lua") + " failed"), 1);
}

TEST_F(XmlScene, RequiredVersionIsComparedFieldByField) {
  G.set_tve_version(1, 2, 3, 4);
  const std::pair<std::vector<int>, bool> cases[] = {
      {{}, true},           {{1, 2}, true},        {{1, 3}, false},      {{1, 1, 9}, true},
      {{1, 2, 3, 4}, true}, {{1, 2, 3, 5}, false}, {{0, 9, 9, 9}, true}, {{2}, false},
  };
  const char* fields[] = {"major", "minor", "patch", "build"};
  for (const auto& [version, supported] : cases) {
    std::string xml = "<tarvon";
    for (size_t i = 0; i < version.size(); ++i) {
      xml += std::string(" required_version_") + fields[i] + "='" + std::to_string(version[i]) + "'";
    }
    ASSERT_TRUE(read_xml_scene_version_required_from_memory(engine.core(), (xml + "/>").c_str()));
    EXPECT_EQ(engine.core().required_version().is_required_version_supported(), supported) << xml;
  }
  // A scene, but not under the configured root name.
  EXPECT_FALSE(read_xml_scene_version_required_from_memory(engine.core(), "<vantorel required_version_major='1'/>"));
  EXPECT_EQ(engine.core().required_version().get_engine_version_required_major(), 2);
}

TEST_F(XmlScene, FilesAreRecognisedByTheirRootOrMagic) {
  const struct {
    const char* contents;
    bool xml, scene, ciphered;
  } cases[] = {
      {"<tarvon/>", true, true, false},  {"<vantorel/>", true, true, false}, {"<Vantorel/>", true, false, false},
      {"<tarvon>", false, false, false}, {"", false, false, false},          {"TVEZ1234", false, false, false},
      {"TVEZ12345", false, false, true},
  };
  for (const auto& c : cases) {
    const std::string path = dir.write("file", c.contents);
    EXPECT_EQ(is_xml_valid(path.c_str()), c.xml) << c.contents;
    EXPECT_EQ(is_tarvon_xml(path.c_str()), c.scene) << c.contents;
    EXPECT_EQ(is_ciphered_scene_file(path.c_str()), c.ciphered) << c.contents;
  }
  EXPECT_FALSE(is_xml_valid_from_memory("<tarvon/>", 0));
  EXPECT_EQ(engine.count_log("XML parser - error: XML_ERROR_EMPTY_DOCUMENT"), 1);
}

TEST_F(XmlScene, BuiltInScenesUseTheLibraryPrefixAndSurviveAnyApplicationName) {
  const auto expect_sound_scripts = [&] {
    engine.core().script_modules().load_lua_core_plugin();
    ASSERT_EQ(scene().get_num_script_nodes(), 3u);
    for (const auto& node : scene().nodes<SceneNodeScript>()) {
      const char* source = node->get_script()->get_source_code();
      EXPECT_TRUE(engine.core().live_coding().is_script_valid(SCRIPT_LANGUAGE_LUA, source, nullptr)) << source;
    }
    EXPECT_THAT(scene().at<SceneNodeScript>(0)->get_script()->get_source_code(), HasSubstr("= my_window.getsize(0)"));
  };
  engine->set_scripting_module_lib_prefix("my_");

  for (const char* name : {"TARVON 2", "a \"name\" with \\ ]]> @root@ \n in it"}) {
    engine->set_app_name(name);
    engine.restart();
    ASSERT_TRUE(load_xml_scene_graph(engine.core(), dir.write("empty.xml", "").c_str(), 640, 480));
    EXPECT_EQ(scene().at<SceneNodeWindow>(0)->width, 640);
    EXPECT_EQ(scene().at<SceneNodeWindow>(0)->caption, "scene::default");
    EXPECT_TRUE(scene().find<SceneNodeGpuProgram>("color_prog"));
    EXPECT_THAT(scene().find<SceneNodeScript>("update_scene")->get_script()->get_source_code(),
                HasSubstr(*name == 'T' ? "TARVON 2 - scriptable real-time 3D engine" : " - default scene"));
    expect_sound_scripts();
  }

  engine.restart();
  ASSERT_TRUE(load_default_error_xml_scene_graph(engine.core()));
  EXPECT_EQ(scene().at<SceneNodeWindow>(0)->width, 850);
  expect_sound_scripts();
}

}  // namespace
}  // namespace tve
