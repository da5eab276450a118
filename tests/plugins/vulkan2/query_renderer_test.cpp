#include <gtest/gtest.h>

#include "core/kernel/aux.h"
#include "core/kernel/kernel.h"
#include "core/render/renderer.h"
#include "core/runtime/plugin_mgr.h"
#include "tests/support/paths.h"

namespace tvc::aux {
namespace {

TEST(Aux, TheVulkanQueryRendererIsMadeOnceAndUnloadedAgain) {
  EXPECT_EQ(vk_cleanup(), 1);
  Kernel::get()->start();
  Kernel::get()->plugin_search_path_add_dir(test::build_path("bin/dylibs/").c_str());
  const int plugins = PluginMgr::get()->get_num_plugins();

  auto* renderer = static_cast<Renderer*>(vk_get_renderer2());
  ASSERT_NE(renderer, nullptr);
  EXPECT_GT(renderer->renderer_gpu_get_num(), 0u);
  EXPECT_EQ(vk_get_renderer(), renderer);
  vk_cleanup();
  EXPECT_EQ(PluginMgr::get()->get_num_plugins(), plugins);
  Kernel::get()->stop();
}

}  // namespace
}  // namespace tvc::aux
