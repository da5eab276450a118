#include "core/render/context_requests.h"

#include <algorithm>
#include <utility>

#include "core/render/renderer.h"
#include "core/runtime/text.h"

namespace tvc {
namespace {

thread_local std::string last_context_refusal;

}  // namespace

const std::string& context_refusal() { return last_context_refusal; }

void set_context_refusal(std::string reason) { last_context_refusal = std::move(reason); }

std::string opengl_missing_version_text(int major, int minor) {
  std::string versions;
  for (int first = 1; first <= kOpenGlNewestMajor; ++first) {
    versions += utils::format("%s%d.0 to %d.%d",
                              first == 1                    ? ""
                              : first == kOpenGlNewestMajor ? " and "
                                                            : ", ",
                              first, first, kOpenGlNewestMinors[first - 1]);
  }
  return utils::format("OpenGL %d.%d does not exist: there are %s", major, minor, versions.c_str());
}

std::string vulkan_window_size_failure(Renderer& renderer, RendererGpu* gpu, size_t index, int width, int height) {
  if (!gpu || renderer.get_api_type() != API3D_VULKAN) return {};
  // A window's pictures are images and the framebuffers that draw into them.
  const auto side = [&](const char* framebuffer) {
    return std::min(renderer.vk_renderer_gpu_get_limit_ui32(gpu, "maxImageDimension2D"),
                    renderer.vk_renderer_gpu_get_limit_ui32(gpu, framebuffer));
  };
  return vulkan_window_size_failure(index, width, height, side("maxFramebufferWidth"), side("maxFramebufferHeight"));
}

std::string vulkan_window_size_failure(size_t index, int width, int height, int64_t widest, int64_t highest) {
  if (widest <= 0 || highest <= 0 || (width <= widest && height <= highest)) return {};
  return utils::format("a window of %d x %d pixels is larger than GPU %zu draws with Vulkan, %lld x %lld at most",
                       width, height, index, static_cast<long long>(widest), static_cast<long long>(highest));
}

std::string_view vulkan_list_name(VulkanList list) {
  constexpr std::string_view kNames[] = {"instance_layers", "instance_extensions", "device_layers",
                                         "device_extensions"};
  return kNames[static_cast<int>(list)];
}

std::vector<std::string> vulkan_names_not_offered(Renderer& renderer, VulkanList list, std::string_view names,
                                                  size_t gpu) {
  const bool device = list == VulkanList::kDeviceLayers || list == VulkanList::kDeviceExtensions;
  const bool layers = list == VulkanList::kInstanceLayers || list == VulkanList::kDeviceLayers;
  const auto offered = [&](std::string_view name) {
    const size_t count =
        device ? (layers ? renderer.vk_gpu_get_num_layers(0, gpu) : renderer.vk_gpu_get_num_extensions(0, gpu))
               : (layers ? renderer.vk_instance_get_num_layers(0) : renderer.vk_instance_get_num_extensions(0));
    for (size_t i = 0; i < count; ++i) {
      const char* known =
          device ? (layers ? renderer.vk_gpu_get_layer_name(0, gpu, i) : renderer.vk_gpu_get_extension_name(0, gpu, i))
                 : (layers ? renderer.vk_instance_get_layer_name(0, i) : renderer.vk_instance_get_extension_name(0, i));
      if (utils::view(known) == name) return true;
    }
    return false;
  };
  std::vector<std::string> missing;
  for (auto name = utils::take_word(names); !name.empty(); name = utils::take_word(names)) {
    if (offered(name)) continue;
    missing.push_back(
        utils::format("the Vulkan %s %s %s, %s", device ? "device" : "instance", layers ? "layer" : "extension",
                      std::string(name).c_str(),
                      device ? utils::format("which GPU %zu does not offer", gpu).c_str() : "which is not installed"));
  }
  return missing;
}

std::string missing_gpu_text(size_t index, const char* api) {
  return utils::format("There is no GPU %zu for %s: GPU 0 draws", index, api);
}

}  // namespace tvc
