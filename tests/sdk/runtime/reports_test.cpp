// The reports on GPUs that a test machine does not have.

#include "core/render/inert_renderer.h"
#include "sdk/runtime/opengl_report.h"
#include "sdk/runtime/vulkan_report.h"
#include "tests/sdk/runtime/sdk_fixture.h"

namespace {

using testing::HasSubstr;

struct Driver : tvc::InertRenderer {
  const char* vendor = nullptr;

  const char* get_renderer_vendor() override { return vendor; }
  const char* get_renderer_model() override { return "Model"; }
  const char* get_api_version() override { return "4.6"; }
  int get_gpu_memory_total_available_kb_nv() override { return 8192 * 1024; }
  int get_gpu_memory_usage_kb_nv() override { return 192 * 1024; }
  int get_gpu_total_physical_memory_amd() override { return 4096 * 1024; }
  int get_gpu_memory_usage_kb_amd() override { return 4096 * 1024; }
  void shader_thread_group_get_properties_nv(int* size, int* warps, int* sms) override {
    *size = 32, *warps = 48, *sms = 82;
  }

  tvc::RendererGpu gpu;
  size_t vk_instance_get_num_gpus(size_t) override { return 2; }
  tvc::RendererGpu* renderer_gpu_get_by_index(size_t index) override { return index == 0 ? &gpu : nullptr; }
  unsigned vk_gpu_get_vendor_id(size_t, size_t index) override { return index == 0 ? 0x10DE : 0x1002; }
  int vk_gpu_is_extension_supported(tvc::RendererGpu*, const char*) override { return 1; }
  int vk_renderer_gpu_get_mesh_shader_properties_nv(tvc::RendererGpu*, const char*, unsigned* x, unsigned* y,
                                                    unsigned* z) override {
    *x = 32, *y = 2, *z = 1;
    return 1;
  }
};

TEST(OpenGlReport, HasTheLinesOfTheVendor) {
  Driver driver;
  const std::string common = "\nGL_RENDERER: Model\nGL_VERSION: 4.6";
  EXPECT_EQ(qz_gl_build_report(driver, nullptr), "[ OpenGL info ]\nGL_VENDOR: N.A." + common);
  driver.vendor = "ATI";
  EXPECT_EQ(qz_gl_build_report(driver, nullptr),
            "[ OpenGL info ]\nGL_VENDOR: ATI" + common + "\nTotal memory size: 4096MB");
  driver.vendor = "NVIDIA";
  EXPECT_THAT(qz_gl_build_report(driver, nullptr),
              testing::EndsWith(common + "\nTotal memory size: 8192MB\nAvailable memory size: 8000MB\n"
                                         "(NVIDIA) WARP size: 32 - WARP/SM: 48 - # of SMs: 82"));
  qz::app_set_param_bool("opengl_print_nvarchinfo", true);
  EXPECT_EQ(qz_gl_build_report(driver, nullptr), "[ OpenGL info ]\nWARP size: 32 - WARP/SM: 48 - # of SMs: 82");
}

TEST(VulkanReport, ListsEachDeviceWithTheExtensionThatWasAskedFor) {
  EXPECT_EQ(qz_vk_build_report(QZ.kAllGpus), "[ Vulkan info ]Vulkan plugin not loaded.");
  Driver driver;
  QZ.vulkan_plugin = &driver;
  qz::app_set_param_str("vulkan_extension_name", "VK_NV_mesh_shader");

  const std::string second =
      "\n- [device 1]\n - deviceID: 1002-0000 (4098-0)\n - API version: 0.0.0"
      "\n - VK_NV_mesh_shader ***not supported***";
  EXPECT_EQ(qz_vk_build_report(1), "[ Vulkan info ]" + second);
  EXPECT_THAT(
      qz_vk_build_report(QZ.kAllGpus),
      testing::AllOf(testing::StartsWith("[ Vulkan info ]\n- # of devices: 2\n- [device 0]\n"),
                     HasSubstr("\n - NVIDIA driver: 0.0.0.0\n - VK_NV_mesh_shader\n  -> maxDrawMeshTasksCount: 32\n"),
                     HasSubstr("-> maxMeshWorkGroupSize: [32 ; 2 ; 1]\n"), testing::EndsWith("32\n" + second)));
  QZ.vulkan_plugin = nullptr;
}

}  // namespace
