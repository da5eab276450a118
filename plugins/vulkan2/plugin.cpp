// The plug-in object: its identity, start and end, and its GPUs.

#include "plugins/vulkan2/plugin.h"

#include "core/render/context_requests.h"
#include "core/render/texture_mgr.h"
#include "plugins/vulkan2/vulkan_1_4.h"

namespace tvc::vulkan {
namespace {

/// The first whose word is among the options counts.
constexpr std::pair<const char*, uint32_t> kVersionOptions[] = {
    {"vulkan1.2", VK_API_VERSION_1_2}, {"vulkan1.3", VK_API_VERSION_1_3}, {"vulkan1.4", kApiVersion14}};

std::optional<QueueFamilies> find_queue_families(const vk_physical_device& gpu, const Surface& surface, Plugin& log) {
  const InstanceCommands& vk = gpu.instance.vk();
  uint32_t count = 0;
  vk.vkGetPhysicalDeviceQueueFamilyProperties(gpu.handle, &count, nullptr);
  std::vector<VkQueueFamilyProperties> properties(count);
  vk.vkGetPhysicalDeviceQueueFamilyProperties(gpu.handle, &count, properties.data());
  std::vector<QueueFamily> families;
  for (uint32_t i = 0; i < count; ++i) {
    VkBool32 presents = VK_FALSE;
    if (surface) vk.vkGetPhysicalDeviceSurfaceSupportKHR(gpu.handle, i, surface->get(), &presents);
    families.push_back({(properties[i].queueFlags & VK_QUEUE_GRAPHICS_BIT) != 0, presents == VK_TRUE});
  }
  const auto [graphics, present] = choose_queue_families(families);
  if (graphics && (present || !surface)) return QueueFamilies{*graphics, present.value_or(*graphics)};
  log.tracef_error("could not find a graphics %squeue for GPU %d. Initialization of GPU %d failed.",
                   surface ? "or a present " : "", gpu.index, gpu.index);
  return std::nullopt;
}

}  // namespace

VulkanPLugin::VulkanPLugin() {
  set_identity(PLUGIN_TYPE_RENDERER, "Vulkan2", "Vulkan renderer plugin (Windows, Linux)", {0, 1, 0});
  set_api_name("Vulkan");
  set_api_type(API3D_VULKAN);
}

VulkanPLugin::~VulkanPLugin() { VulkanPLugin::terminate(); }

InstanceRequest VulkanPLugin::instance_request() const {
  int version[4] = {};
  get_app_version(version);
  const auto* option = std::ranges::find_if(kVersionOptions, [&](const auto& row) { return find_option(row.first); });
  return {.api_version = option != std::end(kVersionOptions) ? option->second : VK_API_VERSION_1_1,
          .application_version = VK_MAKE_API_VERSION(0, version[0], version[1], version[2]),
          .validation = find_option("vulkan_enable_validation_layer"),
          .legacy_detection = find_option("vulkan_legacy_detection"),
          .layers = user_.instance_layers,
          .extensions = user_.instance_extensions};
}

int VulkanPLugin::initialize() {
  if (is_initialized()) return 1;
  Plugin::initialize();
  if (find_option("gpu_features_info_disabled")) gpu_features_info_ = init_detailed_info_ = false;
  instance_ = vk_instance::create(instance_request(), report());
  if (!instance_) {
    Plugin::terminate();
    return 0;
  }
  for (auto& physical : enumerate_physical_devices(*instance_, report())) {
    RendererGpu* gpu = renderer_gpu_create();
    gpu->setindex(physical->index);
    auto record = std::make_unique<Gpu>();
    record->physical = std::move(physical);
    gpu->setrdata(std::move(record));
  }
  renderer_gpu_set_current(renderer_gpu_get_by_index(0));
  if (renderer_gpu_get_num() == 0) tracef_error("no Vulkan device found.");
  if (all_gpus_) vk_initialize_all_gpus();
  return 1;
}

int VulkanPLugin::terminate() {
  if (!is_initialized()) return 1;
  renderer_gpu_killall();
  ray_tracing_.clear();
  while (!windows_with_surface_.empty()) render_window_cleanup(*windows_with_surface_.begin());
  user_ = {};
  instance_.reset();
  tracef_debug("Vulkan instance cleaned up.");
  Plugin::terminate();
  return 1;
}

void VulkanPLugin::vulkan_enable_instance_layer(const char* name) {
  if (!utils::is_empty(name)) user_.instance_layers.emplace_back(name);
}

void VulkanPLugin::vulkan_enable_instance_extension(const char* name) {
  if (!utils::is_empty(name)) user_.instance_extensions.emplace_back(name);
}

void VulkanPLugin::vulkan_enable_device_extension(const char* name, size_t gpu_index) {
  if (!utils::is_empty(name)) user_.device_extensions.push_back({name, gpu_index});
}

void VulkanPLugin::vk_initialize_all_gpus_at_init() { all_gpus_ = true; }

int VulkanPLugin::vk_initialize_all_gpus() {
  for (size_t i = 0; i < renderer_gpu_get_num(); ++i) renderer_gpu_initialize(renderer_gpu_get_by_index(i), nullptr);
  all_gpus_ = true;
  return 1;
}

int VulkanPLugin::vk_terminate_all_gpus() {
  for (size_t i = 0; i < renderer_gpu_get_num(); ++i) renderer_gpu_cleanup(renderer_gpu_get_by_index(i), nullptr);
  return 1;
}

vk_logical_device* VulkanPLugin::device_of(RendererGpu* gpu) {
  const Gpu* record = record_of(gpu ? gpu : renderer_gpu_get_current());
  return record ? record->device.get() : nullptr;
}

std::unique_ptr<vk_logical_device> VulkanPLugin::create_logical_device(vk_physical_device& gpu,
                                                                       const Surface& surface) {
  if (gpu.properties.apiVersion < instance_->api_version()) {
    tracef_error("physical device %d (%s) does not support %s. Device skipped.", gpu.index, gpu.properties.deviceName,
                 instance_->api_version_text().c_str());
    return nullptr;
  }
  const auto families = find_queue_families(gpu, surface, *this);
  if (!families) return nullptr;
  std::vector<std::string> extensions;
  for (const auto& [name, index] : user_.device_extensions) {
    // "Every GPU" is -1, which arrives in 32 or in 64 bits.
    if (index == gpu.index || index == UINT32_MAX || index == SIZE_MAX) extensions.push_back(name);
  }
  VkDevice handle = VK_NULL_HANDLE;
  DeviceAbilities abilities;
  if (const VkResult result = create_device(gpu, *families, extensions, report(), handle, abilities);
      result != VK_SUCCESS) {
    tracef_error("unable to create a device (err: %s).", vk_err_to_str(result));
    return nullptr;
  }
  auto device = std::make_unique<vk_logical_device>(gpu, handle, *families, abilities, *this, clear_);
  if (!device->initialize()) return nullptr;
  gpu.read_extension_properties(report());
  return device;
}

bool VulkanPLugin::create_presenter(vk_logical_device& device, RenderWindow& window, Surface surface) {
  const VkPhysicalDeviceLimits& limits = device.gpu.properties.limits;
  const uint32_t requested = requested_samples(window.data.msaa);
  const VkSampleCountFlagBits samples = usable_sample_count(limits, requested);
  const std::string too_large =
      vulkan_window_size_failure(device.gpu.index, window.data.width, window.data.height,
                                 std::min(limits.maxImageDimension2D, limits.maxFramebufferWidth),
                                 std::min(limits.maxImageDimension2D, limits.maxFramebufferHeight));
  if (!too_large.empty()) {
    tracef_error("unable to create the swapchain for GPU %d: %s.", device.gpu.index, too_large.c_str());
    return false;
  }
  if (surface && window.is_size_valid()) {
    device.presenter = Presenter::create(device, std::move(surface), window.data, samples, frames_in_flight_);
  }
  if (!device.presenter) {
    tracef_error("unable to create the swapchain for GPU %d.", device.gpu.index);
    return false;
  }
  follow_swapchain(*device.presenter, &window);
  frames_in_flight_ = device.presenter->frame_count();
  max_msaa_samples_ = usable_sample_count(limits, VK_SAMPLE_COUNT_64_BIT);
  msaa_samples_ = samples;
  report().feature("--- multisampling - max samples: %d", max_msaa_samples_);
  if (requested > 1) report().feature("--- multisampling - samples count: %d", msaa_samples_);
  // The window keeps its text, which the statistics and scores show, so the log says what is drawn.
  if (msaa_samples_ != static_cast<int>(requested)) {
    tracef_warning("%s is drawn with %d sample%s", window.data.msaa.c_str(), msaa_samples_,
                   msaa_samples_ == 1 ? "" : "s");
  }
  return true;
}

int VulkanPLugin::renderer_gpu_initialize(RendererGpu* gpu, RenderWindow* window) {
  Gpu* record = record_of(gpu);
  if (!record) return 0;
  if (record->device) return 1;
  report().feature("--- initializing GPU %d...", record->physical->index);
  if (window && !window->data.present_surface) window = nullptr;
  const Surface surface = window ? surface_of(*window) : nullptr;
  auto device = create_logical_device(*record->physical, surface);
  if (!device || (window && !create_presenter(*device, *window, surface))) return 0;
  // A device that draws into a window bounds the images decoded for it. One started without, as for the GPU reports
  // beside an OpenGL window, bounds nothing: the OpenGL renderer tells its own.
  if (window) {
    const VkPhysicalDeviceLimits& limits = record->physical->properties.limits;
    // Textures here are 2D or 2D arrays only: a cube map would be decoded to be refused.
    TextureMgr::get()->set_texture_limits(
        this, {.side_2d = {limits.maxImageDimension2D, "maxImageDimension2D"}, .cube_maps = false});
  }
  record->device = std::move(device);
  record->cleaned_up = false;
  report().feature("--- GPU %d initialized ok", record->physical->index);
  return 1;
}

int VulkanPLugin::renderer_gpu_cleanup(RendererGpu* gpu, RenderWindow*) {
  Gpu* record = record_of(gpu);
  if (!record) return 0;
  const vk_logical_device* device = record->device.get();
  if (!device) return 1;
  device->wait_idle();
  for (auto& scene : ray_tracing_) {
    if (scene && &scene->device == device) scene.reset();
  }
  command_lists_.erase_all(device);
  storage_images_.erase_all(device);
  pipelines_.erase_all(device);
  descriptor_sets_.erase_all(device);
  samplers_.erase_all(device);
  record->device.reset();
  record->cleaned_up = true;
  return 1;
}

int VulkanPLugin::renderer_gpu_kill(RendererGpu* gpu) {
  for (size_t i = 0; i < renderer_gpu_get_num(); ++i) {
    if (renderer_gpu_get_by_index(i) == gpu) renderer_gpu_cleanup(gpu, nullptr);
  }
  return InertRenderer::renderer_gpu_kill(gpu);
}

int VulkanPLugin::wait_for_gpu(RendererGpu* gpu) {
  const Gpu* record = record_of(gpu);
  if (!record) return 0;
  const VkResult result = record->device ? record->device->wait_idle() : VK_NOT_READY;
  if (result != VK_SUCCESS) {
    tracef_error("wait_for_gpu failed - GPU: %s - err: %s.", record->physical->properties.deviceName,
                 vk_err_to_str(result));
    return 0;
  }
  if (record->device->presenter) record->device->presenter->release_finished_frames();
  return 1;
}

}  // namespace tvc::vulkan

tvc::Plugin* tvc_plugin_create() { return new tvc::vulkan::VulkanPLugin; }

void tvc_plugin_destroy(tvc::Plugin* plugin) { delete plugin; }
