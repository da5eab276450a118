// The reports on GPUs that a test machine does not have.

#include <cstring>
#include <string_view>
#include <utility>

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

/// One GPU that lists a little of everything, for the full report.
struct DetailedDriver : tvc::InertRenderer {
  tvc::RendererGpu gpu;
  size_t gpus = 1;
  /// Limit names, each with its type; "other" has one that the report does not know.
  static constexpr std::pair<const char*, int> kLimits[] = {{"u", 0},     {"s", 1},   {"u64", 2},  {"f", 3},
                                                            {"three", 4}, {"two", 5}, {"pair", 6}, {"other", 9}};

  size_t vk_instance_get_num_extensions(size_t) override { return 2; }
  const char* vk_instance_get_extension_name(size_t, size_t index) override { return index ? "EXT_B" : "EXT_A"; }
  size_t vk_instance_get_num_layers(size_t) override { return 1; }
  const char* vk_instance_get_layer_name(size_t, size_t) override { return "LAYER"; }
  size_t vk_instance_get_num_gpus(size_t) override { return gpus; }
  tvc::RendererGpu* renderer_gpu_get_by_index(size_t index) override { return index == 0 ? &gpu : nullptr; }
  const char* vk_gpu_get_name(size_t, size_t) override { return "Card"; }
  unsigned vk_gpu_get_vendor_id(size_t, size_t) override { return 0x1002; }
  unsigned vk_gpu_get_device_id(size_t, size_t) override { return 0x73BF; }
  int vk_gpu_get_api_version(size_t, size_t, unsigned* raw, unsigned* major, unsigned* minor,
                             unsigned* patch) override {
    *raw = 4206822, *major = 1, *minor = 3, *patch = 230;
    return 1;
  }
  size_t vk_gpu_get_num_extensions(size_t, size_t) override { return 1; }
  const char* vk_gpu_get_extension_name(size_t, size_t, size_t) override { return "VK_KHR_driver_properties"; }
  size_t vk_gpu_get_num_memory_heaps(size_t, size_t) override { return 2; }
  unsigned vk_gpu_get_memory_heap_size(size_t, size_t, size_t heap) override { return heap ? 256 : 8192; }
  int vk_gpu_get_num_physical_device_features(tvc::RendererGpu*, size_t* count) override {
    *count = 2;
    return 1;
  }
  int vk_gpu_get_physical_device_feature_name(tvc::RendererGpu*, size_t index, char* name) override {
    std::strcpy(name, index ? "geometryShader" : "robustBufferAccess");
    return 1;
  }
  int vk_gpu_get_physical_device_feature_value(tvc::RendererGpu*, size_t index, unsigned* value) override {
    *value = index == 0;
    return 1;
  }
  int vk_gpu_get_num_physical_device_limits(tvc::RendererGpu*, size_t* count) override {
    *count = std::size(kLimits);
    return 1;
  }
  int vk_gpu_get_physical_device_limit_name(tvc::RendererGpu*, size_t index, char* name) override {
    std::strcpy(name, kLimits[index].first);
    return 1;
  }
  int vk_gpu_get_physical_device_limit_type(tvc::RendererGpu*, size_t index, int* type) override {
    *type = kLimits[index].second;
    return 1;
  }
  int vk_gpu_get_physical_device_limit_3u32(tvc::RendererGpu*, size_t, unsigned* a, unsigned* b, unsigned* c) override {
    *a = 1, *b = 2, *c = 3;
    return 1;
  }
  int vk_gpu_get_physical_device_limit_3s32(tvc::RendererGpu*, size_t, int* a, int* b, int* c) override {
    *a = -8, *b = *c = 0;
    return 1;
  }
  int vk_gpu_get_physical_device_limit_3u64(tvc::RendererGpu*, size_t, uint64_t* a, uint64_t* b, uint64_t* c) override {
    *a = uint64_t{1} << 40, *b = *c = 0;
    return 1;
  }
  int vk_gpu_get_physical_device_limit_3f32(tvc::RendererGpu*, size_t, float* a, float* b, float* c) override {
    *a = 0.5f, *b = -1.5f, *c = 0;
    return 1;
  }
  int vk_gpu_is_extension_supported(tvc::RendererGpu*, const char* name) override {
    return std::string_view(name) == "VK_KHR_driver_properties";
  }
  int vk_renderer_gpu_get_properties_VK_KHR_driver_properties(tvc::RendererGpu*, const char* name, unsigned* value,
                                                              char* text) override {
    const std::string_view property = name;
    if (property.starts_with("conformanceVersion")) *value = property.ends_with("major") ? 1 : 2;
    std::strcpy(text, property == "driverName" ? "radv" : property == "driverID" ? "VK_DRIVER_ID_MESA_RADV" : "");
    return 1;
  }
};

TEST(VulkanReport, InFullHasTheInstanceAndEveryValueOfADevice) {
  DetailedDriver driver;
  QZ.vulkan_plugin = &driver;
  QZ.vulkan_report_level = QZ_ReportLevel::kFull;
  const std::string device =
      "\n- [ device 0 ]\n - name: Card\n - deviceID: 1002-73BF (4098-29631)\n - API version (raw): 4206822"
      "\n - API version: 1.3.230\n - # of extensions: 1\n   VK_KHR_driver_properties"
      "\n - memory heaps: 2\n  - heap 1: 8192 MB\n  - heap 2: 256 MB"
      "\n - Features (2)\n  -> robustBufferAccess: 1\n  -> geometryShader: 0"
      "\n - Limits (8)\n  -> u: 1\n  -> s: -8\n  -> u64: 1099511627776\n  -> f: 0.500000\n  -> three: [1 ; 2 ; 3]"
      "\n  -> two: [1 ; 2]\n  -> pair: [0.500000 ; -1.500000]"
      "\n - VK_EXT_pci_bus_info ***not supported***"
      "\n - VK_KHR_driver_properties\n  -> driverName: radv\n  -> driverID: VK_DRIVER_ID_MESA_RADV\n  -> driverInfo: "
      "\n  -> conformanceVersion: 1.2.2.2\n"
      "\n - VK_NV_mesh_shader ***not supported***\n - VK_NV_ray_tracing ***not supported***"
      "\n - VK_AMD_shader_core_properties ***not supported***";
  const std::string instance =
      "[ Vulkan info ]\nVulkan instance\n1/ Extensions\n- # of extensions: 2\n  EXT_A\n  EXT_B\n"
      "\n2/ Layers\n- # of layers: 1\n  LAYER\n\nVulkan devices\n- # of devices: ";
  EXPECT_EQ(qz_vk_build_report(QZ.kAllGpus), instance + "1\n" + device);
  EXPECT_EQ(qz_vk_build_report(0), "[ Vulkan info ]" + device) << "one GPU, without the instance";
  EXPECT_EQ(qz_vk_build_report(1), "[ Vulkan info ]\n- [device 1] not found (# of devices: 1)");
  driver.gpus = 0;
  EXPECT_EQ(qz_vk_build_report(QZ.kAllGpus), instance + "0\n");
  QZ.vulkan_report_level = QZ_ReportLevel::kQuick;
  QZ.vulkan_plugin = nullptr;
}

}  // namespace
