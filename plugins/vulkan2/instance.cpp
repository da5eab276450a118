#include "plugins/vulkan2/instance.h"

#include "core/runtime/log.h"
#include "plugins/vulkan2/vulkan_1_4.h"

namespace tvc::vulkan {
namespace {

constexpr char kLoaderFile[] = "libvulkan.so.1";
constexpr char kValidationLayer[] = "VK_LAYER_KHRONOS_validation";
constexpr const char* kOlderValidationLayers[] = {"VK_LAYER_LUNARG_standard_validation",
                                                  "VK_LAYER_LUNARG_parameter_validation",
                                                  "VK_LAYER_LUNARG_core_validation", "VK_LAYER_LUNARG_object_tracker"};

struct ReportKind {
  VkDebugReportFlagsEXT flag;
  void (*write)(const char*, ...);
  const char* label;
};

/// The first row whose flag a message has decides.
constexpr ReportKind kReportKinds[] = {
    {VK_DEBUG_REPORT_INFORMATION_BIT_EXT, tracef_debug, "(INFORMATION)"},
    {VK_DEBUG_REPORT_WARNING_BIT_EXT, tracef_warning, "(WARNING)"},
    {VK_DEBUG_UTILS_MESSAGE_SEVERITY_WARNING_BIT_EXT, tracef_warning, "(SEVERITY_WARNING)"},
    {VK_DEBUG_REPORT_PERFORMANCE_WARNING_BIT_EXT, tracef_warning, "(PERFORMANCE_WARNING)"},
    {VK_DEBUG_REPORT_DEBUG_BIT_EXT, tracef_debug, "(DEBUG)"},
    {VK_DEBUG_REPORT_ERROR_BIT_EXT, tracef_error, "(ERROR) -"},
};

VkBool32 dbgFunc(VkDebugReportFlagsEXT flags, VkDebugReportObjectTypeEXT object_type, uint64_t, size_t, int32_t code,
                 const char* layer, const char* message, void*) {
  const auto* kind = std::ranges::find_if(kReportKinds, [&](const ReportKind& row) { return flags & row.flag; });
  if (kind != std::end(kReportKinds)) {
    kind->write("[Vulkan2] %s [%s] Code %d (object type: %d): %s", kind->label, layer, code, object_type, message);
  }
  return VK_FALSE;
}

VkBool32 dbgUtilsMessengerFunc(VkDebugUtilsMessageSeverityFlagBitsEXT, VkDebugUtilsMessageTypeFlagsEXT,
                               const VkDebugUtilsMessengerCallbackDataEXT* data, void*) {
  tracef("[Vulkan2] dbgUtilsMessengerFunc() - msg: %s", data->pMessage);
  return VK_FALSE;
}

/// Returns whether shaders can print through the layer.
bool add_validation(NameList& extensions, NameList& layers) {
  bool debug_printing = extensions.add(VK_KHR_SHADER_NON_SEMANTIC_INFO_EXTENSION_NAME);
  extensions.add(VK_EXT_DEBUG_REPORT_EXTENSION_NAME);
  debug_printing |= extensions.add(VK_EXT_VALIDATION_FEATURES_EXTENSION_NAME);
  if (!layers.add(kValidationLayer)) {
    for (const char* layer : kOlderValidationLayers) layers.add(layer);
  }
  return debug_printing;
}

}  // namespace

std::unique_ptr<vk_instance> vk_instance::create(const InstanceRequest& request, const Report& report) {
  auto instance = std::make_unique<vk_instance>();
  if (!instance->open_loader(report)) return nullptr;
  instance->list_offers(report);
  return instance->initialize(request, report.log) ? std::move(instance) : nullptr;
}

std::string vk_instance::api_version_text() const {
  return "Vulkan 1." + std::to_string(VK_API_VERSION_MINOR(api_version_));
}

bool vk_instance::open_loader(const Report& report) {
  library_ = DynamicLibrary(std::string(kLoaderFile));
  if (!library_) {
    report.log.tracef_error("unable to load Vulkan core library.");
    return false;
  }
  report.detail("Vulkan core library (%s) loaded ok.", kLoaderFile);
  Resolver<VkInstance> find;
  library_.resolve("vkGetInstanceProcAddr", find.get_address);
  loader_ = {find};
  if (!loader_.vkCreateInstance || !loader_.vkEnumerateInstanceExtensionProperties ||
      !loader_.vkEnumerateInstanceLayerProperties) {
    report.log.tracef("unable to initialize global entry points.");
    return false;
  }
  return true;
}

void vk_instance::list_offers(const Report& report) {
  const auto announce = [&](const auto& list, const char* kind) {
    if (list.result != VK_SUCCESS) {
      report.log.tracef_error("unable to %s the instance %s.", list.counted ? "read" : "list", kind);
    } else {
      report.detail(list.items.empty() ? "# instance %s: %u" : "Instance %s: %u", kind, count_of(list.items));
    }
  };
  const auto extensions = enumerate<VkExtensionProperties>(loader_.vkEnumerateInstanceExtensionProperties, nullptr);
  announce(extensions, "extensions");
  for (const VkExtensionProperties& extension : extensions.items) {
    extensions_.emplace_back(extension.extensionName);
    report.detail("- %u/ %s (spec version: %d)", count_of(extensions_), extension.extensionName, extension.specVersion);
  }
  const auto layers = enumerate<VkLayerProperties>(loader_.vkEnumerateInstanceLayerProperties);
  announce(layers, "layers");
  for (const VkLayerProperties& layer : layers.items) {
    layers_.emplace_back(layer.layerName);
    report.detail("- %u/ %s (spec version: %s)", count_of(layers_), layer.layerName,
                  version_text(layer.specVersion).c_str());
  }
}

bool vk_instance::layer_offers(const char* layer, std::string_view extension) const {
  const auto list = enumerate<VkExtensionProperties>(loader_.vkEnumerateInstanceExtensionProperties, layer);
  return std::ranges::any_of(list.items, [&](const auto& item) { return item.extensionName == extension; });
}

bool vk_instance::initialize(const InstanceRequest& request, Plugin& log) {
  api_version_ = request.api_version;
  log.tracef("instance API version: %u (%s)", api_version_, api_version_text().c_str());

  NameList extensions(extensions_), layers(layers_);
  for (const char* name : {"VK_KHR_surface", "VK_KHR_get_physical_device_properties2", "VK_KHR_xlib_surface"}) {
    extensions.add(name);
  }
  const bool debug_printing = request.validation && add_validation(extensions, layers);
  for (const std::string& name : request.layers) layers.add(name);
  for (const std::string& name : request.extensions) extensions.add(name);

  constexpr VkValidationFeatureEnableEXT kDebugPrintf = VK_VALIDATION_FEATURE_ENABLE_DEBUG_PRINTF_EXT;
  const VkValidationFeaturesEXT validation_features{.sType = VK_STRUCTURE_TYPE_VALIDATION_FEATURES_EXT,
                                                    .enabledValidationFeatureCount = 1,
                                                    .pEnabledValidationFeatures = &kDebugPrintf};
  const void* chain = debug_printing ? &validation_features : nullptr;

  constexpr VkBool32 kOn = VK_TRUE;
  const BoolLayerSetting legacy_detection{
      .pLayerName = kValidationLayer, .pSettingName = "legacy_detection", .pValues = &kOn};
  const LayerSettingsCreateInfo settings{.pNext = chain, .pSettings = &legacy_detection};
  if (request.legacy_detection && layers.has(kValidationLayer) &&
      layer_offers(kValidationLayer, kLayerSettingsExtension)) {
    chain = &settings;
  }

  const VkApplicationInfo application{.sType = VK_STRUCTURE_TYPE_APPLICATION_INFO,
                                      .pApplicationName = "Tarvon",
                                      .applicationVersion = request.application_version,
                                      .apiVersion = api_version_};
  const VkInstanceCreateInfo info{.sType = VK_STRUCTURE_TYPE_INSTANCE_CREATE_INFO,
                                  .pNext = chain,
                                  .pApplicationInfo = &application,
                                  .enabledLayerCount = layers.count(),
                                  .ppEnabledLayerNames = layers.data(),
                                  .enabledExtensionCount = extensions.count(),
                                  .ppEnabledExtensionNames = extensions.data()};
  VkInstance instance = VK_NULL_HANDLE;
  const VkResult result = loader_.vkCreateInstance(&info, nullptr, &instance);
  if (result == VK_ERROR_INCOMPATIBLE_DRIVER) {
    log.tracef_error("Vulkan instance creation failed (code: VK_ERROR_INCOMPATIBLE_DRIVER).");
  } else if (result != VK_SUCCESS) {
    log.tracef_error("Vulkan instance creation failed: unknown error (%d).", result);
  }
  if (result != VK_SUCCESS) return false;

  vk_ = {{loader_.find.get_address, instance}};
  handle_ = decltype(handle_)(instance, {vk_.vkDestroyInstance});
  log.tracef_debug("Vulkan instance created ok. Entry points initialized ok.");
  if (request.validation) install_debug_callbacks(extensions);
  return true;
}

void vk_instance::install_debug_callbacks(const NameList& enabled) {
  if (enabled.has(VK_EXT_DEBUG_REPORT_EXTENSION_NAME)) {
    const VkDebugReportCallbackCreateInfoEXT info{
        .sType = VK_STRUCTURE_TYPE_DEBUG_REPORT_CALLBACK_CREATE_INFO_EXT,
        .flags = VK_DEBUG_REPORT_INFORMATION_BIT_EXT | VK_DEBUG_REPORT_WARNING_BIT_EXT |
                 VK_DEBUG_REPORT_PERFORMANCE_WARNING_BIT_EXT | VK_DEBUG_REPORT_ERROR_BIT_EXT |
                 VK_DEBUG_REPORT_DEBUG_BIT_EXT,
        .pfnCallback = dbgFunc};
    create_owned(handle(), vk_.vkCreateDebugReportCallbackEXT, vk_.vkDestroyDebugReportCallbackEXT, info,
                 debug_report_);
  }
  // Only a caller of vulkan_enable_instance_extension() turns this one on.
  if (enabled.has(VK_EXT_DEBUG_UTILS_EXTENSION_NAME)) {
    const VkDebugUtilsMessengerCreateInfoEXT info{
        .sType = VK_STRUCTURE_TYPE_DEBUG_UTILS_MESSENGER_CREATE_INFO_EXT,
        .messageSeverity = VK_DEBUG_UTILS_MESSAGE_SEVERITY_INFO_BIT_EXT,
        .messageType = VK_DEBUG_UTILS_MESSAGE_TYPE_GENERAL_BIT_EXT | VK_DEBUG_UTILS_MESSAGE_TYPE_VALIDATION_BIT_EXT,
        .pfnUserCallback = dbgUtilsMessengerFunc};
    create_owned(handle(), vk_.vkCreateDebugUtilsMessengerEXT, vk_.vkDestroyDebugUtilsMessengerEXT, info,
                 debug_messenger_);
  }
}

}  // namespace tvc::vulkan
