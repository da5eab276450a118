#include "engine/core/plugin_registry.h"

#include <gmock/gmock.h>

#include <cstdlib>

#include "core/node/ref.h"
#include "core/render/texture.h"
#include "core/render/texture_mgr.h"
#include "engine/core/globals.h"
#include "engine/core/kmod_script.h"
#include "engine/core/script_commands.h"
#include "engine/core/script_modules.h"
#include "tests/engine/core/scene_helpers.h"
#include "tests/support/paths.h"

namespace tve {
namespace {

using test::scene;
using test::script;

class Plugins : public testing::Test {
 protected:
  /// The path of a plug-in file whose next instance has this type and name.
  std::string stand_in(tvc::PLUGIN_TYPE type, const std::string& name, const char* file = "stand_in.so") {
    setenv("TARVON_STAND_IN", (std::to_string(type) + " " + name).c_str(), 1);
    if (test::read_file(dir.path(file)).empty()) dir.write(file, test::read_file(STAND_IN_PLUGIN));
    return dir.path(file);
  }

  tvc::Plugin* load(tvc::PLUGIN_TYPE type, const std::string& name) {
    return plugins.load_plugin_v2(stand_in(type, name).c_str(), true);
  }

  test::TempDir dir;
  test::Engine engine;
  PluginRegistry& plugins = engine.core().plugins();
  ScriptModules& modules = engine.core().script_modules();
};

TEST_F(Plugins, TheFirstOfATypeAndNameIsFiledUntilItIsUnloaded) {
  const tvc::Plugin* wrong_type = load(tvc::PLUGIN_TYPE_PHYSICS, "ImageMagick");
  EXPECT_EQ(plugins.get(PluginKind::kImageMagick), nullptr);
  const tvc::Plugin* first = load(tvc::PLUGIN_TYPE_OTHER, "ImageMagick");
  const tvc::Plugin* second = load(tvc::PLUGIN_TYPE_OTHER, "ImageMagick");
  EXPECT_EQ(engine.count_log("[ImageMagick] start"), 3);

  EXPECT_EQ(plugins.unload_plugin(second->getid()), 1);
  EXPECT_EQ(plugins.unload_plugin(wrong_type->getid()), 1);
  EXPECT_EQ(plugins.get(PluginKind::kImageMagick), first);
  EXPECT_EQ(G.imagemagick_plugin, first);

  const int id = first->getid();
  EXPECT_EQ(plugins.unload_plugin(id), 1);
  EXPECT_EQ(plugins.get(PluginKind::kImageMagick), nullptr);
  EXPECT_EQ(G.imagemagick_plugin, nullptr);
  EXPECT_EQ(plugins.unload_plugin(id), -1);
  EXPECT_EQ(engine.count_log("[ImageMagick] deleted"), 3);
}

TEST_F(Plugins, AMissingFileIsReportedOnceAndLoadedWhenItAppears) {
  EXPECT_FALSE(plugins.register_plugin_filename("box2d", "late.so"));
  ASSERT_TRUE(plugins.register_plugin_filename("Box2D", "late.so"));
  engine->add_dir_to_plugin_search_path(dir.path().c_str());
  EXPECT_EQ(plugins.load(PluginKind::kBox2d), nullptr);
  const auto log = engine.log();
  EXPECT_EQ(engine.count_log("The Box2D plugin is not available"), 1);
  EXPECT_EQ(plugins.load(PluginKind::kBox2d), nullptr);
  EXPECT_EQ(engine.log(), log);

  stand_in(tvc::PLUGIN_TYPE_OTHER, "Box2D", "late.so");
  EXPECT_NE(plugins.load(PluginKind::kBox2d), nullptr);
  EXPECT_NE(plugins.load(PluginKind::kBox2d), nullptr);
  EXPECT_EQ(engine.count_log("[Box2D] start"), 1);
}

TEST_F(Plugins, AnOptionalPluginHasItsOwnFileWithoutAHostNamingIt) {
  engine->add_dir_to_plugin_search_path(dir.path().c_str());
  EXPECT_EQ(plugins.load(PluginKind::kCuda), nullptr);
  EXPECT_EQ(plugins.load(PluginKind::kAntTweakBar), nullptr);
  EXPECT_EQ(plugins.load(PluginKind::kDemoLib), nullptr);
  EXPECT_EQ(engine.count_log("The CUDA plugin is not available (plugin_tvc_cuda_x64.so)."), 1);
  EXPECT_EQ(engine.count_log("The AntTweakBar plugin is not available (plugin_tvc_anttweakbar_x64.so)."), 1);
  EXPECT_EQ(engine.count_log("The DemoLib plugin is not available (no file is registered for it)."), 1);

  stand_in(tvc::PLUGIN_TYPE_COMPUTE, "CUDA", "plugin_tvc_cuda_x64.so");
  EXPECT_NE(plugins.load(PluginKind::kCuda), nullptr);
}

TEST_F(Plugins, AFileOfAnotherKindIsFiledAsWhatItIsAndLoadedOnlyOnce) {
  plugins.register_plugin_filename("PhysX4", stand_in(tvc::PLUGIN_TYPE_PHYSICS, "PhysX3").c_str());
  for (int i = 0; i < 3; ++i) EXPECT_EQ(plugins.load(PluginKind::kPhysX4), nullptr);
  EXPECT_NE(plugins.get(PluginKind::kPhysX3), nullptr);
  EXPECT_EQ(engine.count_log("[PhysX3] start"), 1);
}

TEST_F(Plugins, AFileOfNoKindIsLetGoAndNotLoadedAgain) {
  plugins.register_plugin_filename("Box2D", stand_in(tvc::PLUGIN_TYPE_OTHER, "Nobody").c_str());
  for (int i = 0; i < 3; ++i) EXPECT_EQ(plugins.load(PluginKind::kBox2d), nullptr);
  EXPECT_EQ(engine.count_log("[Nobody] start"), 1);
  EXPECT_EQ(engine.count_log("[Nobody] deleted"), 1);
  EXPECT_EQ(engine.count_log("The Box2D plugin is not available"), 1);
}

TEST_F(Plugins, APluginThatFailsToStartIsNamedOnceAndNotUsed) {
  engine->add_dir_to_plugin_search_path(dir.path().c_str());
  for (const char* failing : {"initialize", "start"}) {
    SCOPED_TRACE(failing);
    setenv("TARVON_STAND_IN_FAILS", failing, 1);
    const std::string file = stand_in(tvc::PLUGIN_TYPE_COMPUTE, "CUDA", (std::string(failing) + "_cuda.so").c_str());
    plugins.register_plugin_filename("CUDA", file.c_str());
    // Whether asked for by a script or by its file, as a program that loads its plug-ins at its start does, the file
    // is opened once.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(plugins.load(PluginKind::kCuda), nullptr);
    EXPECT_EQ(plugins.load_plugin(file.c_str()), 0);
    EXPECT_EQ(engine.count_log("The CUDA plugin of " + file + " is not used: its " + failing + "() failed."), 1);
    EXPECT_EQ(engine.count_log("The CUDA plugin is not available"), 0);
    EXPECT_EQ(engine.count_log("[CUDA] stop"), 0);
    // What was set up is taken down, and no more. The counts are those of both failures so far.
    EXPECT_EQ(engine.count_log("[CUDA] initialize"), failing == std::string("start") ? 2 : 1);
    EXPECT_EQ(engine.count_log("[CUDA] terminate"), failing == std::string("start") ? 1 : 0);
    EXPECT_EQ(engine.count_log("[CUDA] deleted"), failing == std::string("start") ? 2 : 1);
  }
  unsetenv("TARVON_STAND_IN_FAILS");
}

TEST_F(Plugins, AFileOfTheRightNameAndAnotherKindIsNamedAsSuch) {
  engine->add_dir_to_plugin_search_path(dir.path().c_str());
  stand_in(tvc::PLUGIN_TYPE_OTHER, "Nobody", "plugin_tvc_cuda_x64.so");
  EXPECT_EQ(plugins.load(PluginKind::kCuda), nullptr);
  EXPECT_EQ(engine.count_log("The CUDA plugin is not available: plugin_tvc_cuda_x64.so holds the plugin \"Nobody\" of "
                             "type 13."),
            1);
  EXPECT_EQ(engine.count_log("The CUDA plugin is not available"), 1);
}

TEST_F(Plugins, UnloadingAllStopsEachOnceUnregistersCodecsAndSparesAMonitorThatMayNotStop) {
  tvc::TextureMgr& textures = *tvc::TextureMgr::get();
  textures.set_current_image_codec_name("FreeImage");
  const std::string image = dir.write("image", "not an image");
  const auto load_image = [&] {
    textures.load_texture_2d_from_file(tvc::make_ref<tvc::Texture>().get(), image.c_str(), false,
                                       tvc::PIXEL_FORMAT_RGB_U8);
  };
  load(tvc::PLUGIN_TYPE_IMAGE_CODEC, "FreeImage");
  tvc::Plugin* monitor = load(tvc::PLUGIN_TYPE_GPU_MONITOR, "GpuMonitor");
  monitor->stop_enable(false);

  load_image();
  plugins.plugins_unload_all();
  load_image();
  EXPECT_EQ(engine.count_log("[FreeImage] load"), 1);
  EXPECT_EQ(engine.count_log("[FreeImage] stop"), 1);
  EXPECT_EQ(engine.count_log("[FreeImage] terminate"), 1);
  EXPECT_EQ(engine.count_log("[FreeImage] deleted"), 1);
  EXPECT_EQ(plugins.get(PluginKind::kGpuMonitor), monitor);
  EXPECT_EQ(engine.count_log("[GpuMonitor] stop"), 0);
  plugins.unload(PluginKind::kGpuMonitor);
}

TEST_F(Plugins, FramesCallTheVrPluginWhileItIsLoaded) {
  ASSERT_TRUE(engine.start_scene(scene(script("FRAME", ""))));
  load(tvc::PLUGIN_TYPE_OTHER, "OpenVR");
  engine.frames();
  engine->core3d_render_frame_v3(0, 0.1, true, true, false);
  plugins.unload(PluginKind::kOpenVr);
  engine.frames();
  EXPECT_EQ(engine.count_log("[OpenVR] frame_begin"), 1);
  EXPECT_EQ(engine.count_log("[OpenVR] frame_end"), 1);
}

TEST_F(Plugins, Python3ScriptsGoToTheNewestModuleThatLoads) {
  const std::string file = stand_in(tvc::PLUGIN_TYPE_SCRIPT_MODULE, "Python3_12", "plugin_tve_python3_12.so");
  modules.set_python_plugin_filename("plugin_tve_python3_14_missing.so", 3, 14);
  modules.set_python_plugin_filename(file.c_str(), 3, 12);
  modules.set_python_plugin_filename("plugin_tve_python3_9_not_needed.so", 3, 9);
  modules.python_set_path("/site", 3, 12);
  ASSERT_TRUE(engine.start_scene(scene("<window width='32' height='32' python3_12_home='/py'/>" +
                                       script("FRAME", "", "name='any' language='PYTHON_3'") +
                                       script("PREFRAME", "", "name='early' language='PYTHON_3_12'"))));
  engine.core().script_commands().script_send_im_command("pass", SCRIPT_LANGUAGE_PYTHON_3);
  EXPECT_TRUE(engine.frames(2));

  EXPECT_EQ(engine.count_log("unable to load the Python 3.14 plugin (file: plugin_tve_python3_14_missing.so)."), 1);
  EXPECT_EQ(engine.count_log("Python 3.9"), 0);
  EXPECT_GE(engine.count_log("[Python3_12] home /py"), 1);
  EXPECT_EQ(engine.count_log("[Python3_12] path /site"), 1);
  EXPECT_EQ(engine.count_log("[Python3_12] run any"), 2);
  EXPECT_EQ(engine.count_log("[Python3_12] run early"), 0) << "PREFRAME is for Lua only";
  EXPECT_EQ(engine.count_log("[Python3_12] command pass"), 1);

  // The window that borrowed the module goes on without it.
  EXPECT_EQ(plugins.unload_plugin(engine.window()->get_python_module(3, 12)->getid()), 1);
  EXPECT_TRUE(engine.frames());
  EXPECT_EQ(engine.count_log("[Python3_12] run any"), 2);
}

TEST_F(Plugins, OnlyAScriptModuleIsTakenForPython) {
  const std::string file = stand_in(tvc::PLUGIN_TYPE_OTHER, "Python2");
  EXPECT_EQ(modules.load_python_plugin(file.c_str(), 2, 7), 0);
  EXPECT_EQ(engine.count_log("Plugin (" + file + ") is not a SCRIPTING module. Plugin unloaded."), 1);
  EXPECT_EQ(engine.count_log("[Python2] deleted"), 1);
}

}  // namespace
}  // namespace tve
