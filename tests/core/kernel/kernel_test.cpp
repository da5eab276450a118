#include "core/kernel/kernel.h"

#include <gmock/gmock.h>

#include "core/kernel/vertex_lighting.h"
#include "core/mesh/mesh.h"
#include "core/render/renderer.h"
#include "core/runtime/plugin_mgr.h"
#include "core/scene/light.h"
#include "core/scene/material_mgr.h"
#include "tests/support/log_capture.h"
#include "tests/support/paths.h"

namespace tvc {
namespace {

std::vector<std::string> plugin_names() {
  std::vector<std::string> names;
  for (const Plugin* plugin : PluginMgr::get()->get_plugins()) names.push_back(plugin->get_name());
  return names;
}

TEST(Kernel, StartsOnceStopsCleanlyAndStartsAgain) {
  Kernel& kernel = *Kernel::get();
  for (int run = 0; run < 2; ++run) {
    const test::LogCapture log;
    EXPECT_TRUE(kernel.start() && kernel.start());
    EXPECT_THAT(plugin_names(),
                testing::ElementsAre("lib3ds", "ObjLoaderV1", "ObjLoaderV2", "STL", "glTF", "stb", "tinyexr"));
    EXPECT_EQ(log.count("Morvane"), 1);
    kernel.plugin_search_path_add_dir("a/");
    kernel.plugin_search_path_add_dir("b/");
    EXPECT_EQ(kernel.plugin_search_path_get(), "a/;b/;");
    MaterialMgr::get()->create_material("left over");

    EXPECT_TRUE(kernel.stop() && kernel.stop());
    EXPECT_EQ(log.count("stopped ok."), 1);
    EXPECT_THAT(plugin_names(), testing::IsEmpty());
    EXPECT_EQ(MaterialMgr::get()->get_num_resources(), 0u);
  }
}

TEST(Kernel, MakesAndFindsOpenGlRenderers) {
  Kernel& kernel = *Kernel::get();
  Renderer* first = kernel.load_core_opengl_renderer_plugin(true);
  Renderer* second = kernel.load_core_opengl_renderer_plugin(true);
  EXPECT_EQ(kernel.load_core_opengl_renderer_plugin(false), first);
  kernel.unload_plugin(first);
  EXPECT_EQ(kernel.load_core_opengl_renderer_plugin(false), second);
  kernel.unload_plugin(second->get_id());
  EXPECT_EQ(kernel.load_core_opengl_renderer_plugin(false), nullptr);
}

TEST(Plugins, AreFoundOnTheSearchPathCountedReloadedAndUnloaded) {
  const test::LogCapture log;
  Kernel& kernel = *Kernel::get();
  EXPECT_EQ(utils::load_plugin("sample_plugin"), nullptr);
  kernel.plugin_search_path_add_dir("/no/such/folder/");
  kernel.plugin_search_path_add_dir(test::build_path("tests/core/kernel/").c_str());

  const PluginMgr& plugins = *PluginMgr::get();
  const int before = plugins.get_num_plugins();
  Plugin* plugin = utils::load_plugin("sample_plugin");
  ASSERT_NE(plugin, nullptr);
  EXPECT_EQ(plugin->get_directory(), test::build_path("tests/core/kernel/"));
  EXPECT_EQ(utils::load_plugin("sample_plugin"), plugin);
  EXPECT_EQ(plugin->get_ref_count(), 2);
  EXPECT_EQ(plugins.get_num_plugins(), before + 1);
  Plugin* another = kernel.load_plugin("sample_plugin_x64.so", true, true);
  EXPECT_TRUE(log.contains("[Sample] instance 2 made"));
  EXPECT_EQ(plugins.get_num_plugins(), before + 2);

  kernel.initialize_all_plugins();
  kernel.start_all_plugins();
  plugin->stop_enable(false);
  kernel.stop_all_plugins();
  EXPECT_FALSE(another->is_started());
  EXPECT_TRUE(kernel.unload_plugin(plugin));
  EXPECT_TRUE(plugin->is_started()) << "somebody still uses it";

  const int id = plugin->get_id();
  EXPECT_TRUE(kernel.unload_plugin(id) && kernel.unload_plugin(another));
  EXPECT_EQ(log.count("[Sample] destroyed at rest"), 2);
  EXPECT_FALSE(kernel.unload_plugin(id));
  EXPECT_EQ(plugins.get_num_plugins(), before);

  EXPECT_TRUE(kernel.unload_plugin(utils::load_plugin("sample_plugin")));
  EXPECT_EQ(log.count("[Sample] instance 1 made"), 2) << "the file was closed in between";
}

TEST(Plugins, AFileThatIsNoPluginIsRefusedWithALogLine) {
  const test::TempDir dir;
  for (const auto& [file, line] :
       {std::pair<std::string, std::string>{dir.path("missing.so"), "[debug] [Plugin manager] unable to load plugin: "},
        {dir.write("text.so", "no library"), "[error] [Plugin manager] unable to load plugin: "},
        {"libz.so.1", "[error] [Plugin manager] "}}) {
    const test::LogCapture log(LogLevel::kDebug);
    EXPECT_EQ(PluginMgr::get()->load_plugin(file.c_str(), false), -1);
    EXPECT_TRUE(log.contains(line + file)) << log.text();
  }
  EXPECT_EQ(PluginMgr::get()->get_num_plugins(), 0);
}

TEST(VertexLighting, FadesWithTheDistanceToTheLight) {
  Mesh mesh;
  mesh.data().force_interleaved_vertex(true);
  ASSERT_TRUE(mesh.alloc_geometry(1, 1));
  *mesh.get_vertex(0) = {.normal = {0, 2, 0, 0}, .color = {1, 1, 1, 1}};
  mesh.set_position(0, 10, 0);
  Material material;
  material.set_ambient(0.2f, 0, 0, 1);
  material.set_diffuse(0, 0.8f, 0, 1);
  Light light;
  light.set_ambient(1, 1, 1, 1);
  light.set_diffuse(1, 1, 1, 1);
  light.set_radius(20);
  light.set_position(4, 13, 0);

  vec4 colour;
  ASSERT_TRUE(compute_object_vertex_color(&mesh, 0, colour, &material, &light, true));
  EXPECT_NEAR(colour.x, 0.2 * 0.75, 1e-6);
  EXPECT_NEAR(colour.y, 0.8 * 0.6 * 0.75, 1e-6);
  EXPECT_FALSE(compute_object_vertex_color(&mesh, 1, colour, &material, &light, true));
}

}  // namespace
}  // namespace tvc
