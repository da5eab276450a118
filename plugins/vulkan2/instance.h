#pragma once

#include <memory>
#include <span>

#include "core/runtime/dynamic_library.h"
#include "plugins/vulkan2/common.h"
#include "plugins/vulkan2/loader.h"
#include "plugins/vulkan2/report.h"

namespace tvc::vulkan {

/// What the option words and the caller ask of the instance.
struct InstanceRequest {
  uint32_t api_version = VK_API_VERSION_1_1;
  uint32_t application_version = 0;
  bool validation = false;
  bool legacy_detection = false;
  std::span<const std::string> layers;
  std::span<const std::string> extensions;
};

/// The system's Vulkan loader and the one instance made from it.
class vk_instance {
 public:
  /// Opens the loader and creates the instance. Logs why and returns null if either fails.
  static std::unique_ptr<vk_instance> create(const InstanceRequest& request, const Report& report);

  VkInstance handle() const { return handle_.get(); }
  const InstanceCommands& vk() const { return vk_; }
  uint32_t api_version() const { return api_version_; }
  /// "Vulkan 1.1"
  std::string api_version_text() const;
  /// What the loader offers, in its order.
  const std::vector<std::string>& extensions() const { return extensions_; }
  const std::vector<std::string>& layers() const { return layers_; }

 private:
  bool open_loader(const Report& report);
  void list_offers(const Report& report);
  bool initialize(const InstanceRequest& request, Plugin& log);
  bool layer_offers(const char* layer, std::string_view extension) const;
  void install_debug_callbacks(const NameList& enabled);

  DynamicLibrary library_;
  GlobalCommands loader_;
  InstanceCommands vk_;
  uint32_t api_version_ = VK_API_VERSION_1_1;
  std::vector<std::string> extensions_;
  std::vector<std::string> layers_;
  Handle<VkInstance, DestroyRoot<VkInstance>> handle_;
  Owned<VkDebugReportCallbackEXT, VkInstance> debug_report_;
  Owned<VkDebugUtilsMessengerEXT, VkInstance> debug_messenger_;
};

}  // namespace tvc::vulkan
