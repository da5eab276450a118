#pragma once

// The plug-in links no Vulkan library: every command is reached through one of the tables below. A table
// fills itself when it is constructed from a Resolver; a command that the driver lacks stays null.

#include <vulkan/vulkan_core.h>

namespace tvc::vulkan {

/// Looks commands up by name in one dispatch scope: the loader (null instance), an instance or a device.
/// There is no falling back to a wider scope, whose stubs would crash for a command that is not enabled.
template <typename Scope>
struct Resolver {
  PFN_vkVoidFunction (*get_address)(Scope, const char*) = nullptr;
  Scope scope = VK_NULL_HANDLE;
  /// The version that the scope's core commands follow: for a device, the lower of the instance's and its own.
  uint32_t api_version = UINT32_MAX;

  struct Address {
    PFN_vkVoidFunction function;
    template <typename Result, typename... Arguments>
    using Pointer = Result (*)(Arguments...);
    template <typename Result, typename... Arguments>
    operator Pointer<Result, Arguments...>() const {
      return reinterpret_cast<Pointer<Result, Arguments...>>(function);
    }
  };

  /// `alias` is the name that the command had as an extension.
  Address operator()(const char* name, const char* alias = nullptr) const {
    if (!get_address) return {};
    const PFN_vkVoidFunction function = get_address(scope, name);
    return {function || !alias ? function : get_address(scope, alias)};
  }
  /// For a command that became core in `core_since`. Below that version the core name may still resolve, to a stub
  /// that crashes, so only the extension's name is asked for.
  Address operator()(const char* name, const char* alias, uint32_t core_since) const {
    return api_version < core_since ? (*this)(alias) : (*this)(name, alias);
  }
};

/// The commands that need no instance.
struct GlobalCommands {
  Resolver<VkInstance> find;

  PFN_vkCreateInstance vkCreateInstance = find("vkCreateInstance");
  PFN_vkEnumerateInstanceExtensionProperties vkEnumerateInstanceExtensionProperties =
      find("vkEnumerateInstanceExtensionProperties");
  PFN_vkEnumerateInstanceLayerProperties vkEnumerateInstanceLayerProperties =
      find("vkEnumerateInstanceLayerProperties");
};

/// The commands of an instance and its physical devices.
struct InstanceCommands {
  Resolver<VkInstance> find;

  PFN_vkDestroyInstance vkDestroyInstance = find("vkDestroyInstance");
  PFN_vkGetDeviceProcAddr vkGetDeviceProcAddr = find("vkGetDeviceProcAddr");
  PFN_vkCreateDevice vkCreateDevice = find("vkCreateDevice");
  PFN_vkCreateDebugReportCallbackEXT vkCreateDebugReportCallbackEXT = find("vkCreateDebugReportCallbackEXT");
  PFN_vkDestroyDebugReportCallbackEXT vkDestroyDebugReportCallbackEXT = find("vkDestroyDebugReportCallbackEXT");
  PFN_vkCreateDebugUtilsMessengerEXT vkCreateDebugUtilsMessengerEXT = find("vkCreateDebugUtilsMessengerEXT");
  PFN_vkDestroyDebugUtilsMessengerEXT vkDestroyDebugUtilsMessengerEXT = find("vkDestroyDebugUtilsMessengerEXT");
  PFN_vkEnumeratePhysicalDevices vkEnumeratePhysicalDevices = find("vkEnumeratePhysicalDevices");
  PFN_vkEnumeratePhysicalDeviceGroupsKHR vkEnumeratePhysicalDeviceGroupsKHR =
      find("vkEnumeratePhysicalDeviceGroupsKHR");
  PFN_vkEnumerateDeviceExtensionProperties vkEnumerateDeviceExtensionProperties =
      find("vkEnumerateDeviceExtensionProperties");
  PFN_vkEnumerateDeviceLayerProperties vkEnumerateDeviceLayerProperties = find("vkEnumerateDeviceLayerProperties");
  PFN_vkGetPhysicalDeviceProperties vkGetPhysicalDeviceProperties = find("vkGetPhysicalDeviceProperties");
  PFN_vkGetPhysicalDeviceProperties2 vkGetPhysicalDeviceProperties2 = find("vkGetPhysicalDeviceProperties2");
  PFN_vkGetPhysicalDeviceFeatures vkGetPhysicalDeviceFeatures = find("vkGetPhysicalDeviceFeatures");
  PFN_vkGetPhysicalDeviceFeatures2 vkGetPhysicalDeviceFeatures2 = find("vkGetPhysicalDeviceFeatures2");
  PFN_vkGetPhysicalDeviceFormatProperties vkGetPhysicalDeviceFormatProperties =
      find("vkGetPhysicalDeviceFormatProperties");
  PFN_vkGetPhysicalDeviceMemoryProperties vkGetPhysicalDeviceMemoryProperties =
      find("vkGetPhysicalDeviceMemoryProperties");
  PFN_vkGetPhysicalDeviceQueueFamilyProperties vkGetPhysicalDeviceQueueFamilyProperties =
      find("vkGetPhysicalDeviceQueueFamilyProperties");
  PFN_vkDestroySurfaceKHR vkDestroySurfaceKHR = find("vkDestroySurfaceKHR");
  PFN_vkGetPhysicalDeviceSurfaceSupportKHR vkGetPhysicalDeviceSurfaceSupportKHR =
      find("vkGetPhysicalDeviceSurfaceSupportKHR");
  PFN_vkGetPhysicalDeviceSurfaceCapabilitiesKHR vkGetPhysicalDeviceSurfaceCapabilitiesKHR =
      find("vkGetPhysicalDeviceSurfaceCapabilitiesKHR");
  PFN_vkGetPhysicalDeviceSurfaceFormatsKHR vkGetPhysicalDeviceSurfaceFormatsKHR =
      find("vkGetPhysicalDeviceSurfaceFormatsKHR");
  PFN_vkGetPhysicalDeviceSurfacePresentModesKHR vkGetPhysicalDeviceSurfacePresentModesKHR =
      find("vkGetPhysicalDeviceSurfacePresentModesKHR");
};

/// The commands of one logical device.
struct DeviceCommands {
  Resolver<VkDevice> find;

  // Device and queues
  PFN_vkDestroyDevice vkDestroyDevice = find("vkDestroyDevice");
  PFN_vkDeviceWaitIdle vkDeviceWaitIdle = find("vkDeviceWaitIdle");
  PFN_vkGetDeviceQueue vkGetDeviceQueue = find("vkGetDeviceQueue");
  PFN_vkQueueSubmit vkQueueSubmit = find("vkQueueSubmit");
  PFN_vkCreateFence vkCreateFence = find("vkCreateFence");
  PFN_vkDestroyFence vkDestroyFence = find("vkDestroyFence");
  PFN_vkResetFences vkResetFences = find("vkResetFences");
  PFN_vkWaitForFences vkWaitForFences = find("vkWaitForFences");
  PFN_vkCreateSemaphore vkCreateSemaphore = find("vkCreateSemaphore");
  PFN_vkDestroySemaphore vkDestroySemaphore = find("vkDestroySemaphore");

  // Presentation
  PFN_vkCreateSwapchainKHR vkCreateSwapchainKHR = find("vkCreateSwapchainKHR");
  PFN_vkDestroySwapchainKHR vkDestroySwapchainKHR = find("vkDestroySwapchainKHR");
  PFN_vkGetSwapchainImagesKHR vkGetSwapchainImagesKHR = find("vkGetSwapchainImagesKHR");
  PFN_vkAcquireNextImageKHR vkAcquireNextImageKHR = find("vkAcquireNextImageKHR");
  PFN_vkQueuePresentKHR vkQueuePresentKHR = find("vkQueuePresentKHR");

  // Memory, buffers and images
  PFN_vkAllocateMemory vkAllocateMemory = find("vkAllocateMemory");
  PFN_vkFreeMemory vkFreeMemory = find("vkFreeMemory");
  PFN_vkMapMemory vkMapMemory = find("vkMapMemory");
  PFN_vkCreateBuffer vkCreateBuffer = find("vkCreateBuffer");
  PFN_vkDestroyBuffer vkDestroyBuffer = find("vkDestroyBuffer");
  PFN_vkGetBufferMemoryRequirements vkGetBufferMemoryRequirements = find("vkGetBufferMemoryRequirements");
  PFN_vkBindBufferMemory vkBindBufferMemory = find("vkBindBufferMemory");
  PFN_vkCreateImage vkCreateImage = find("vkCreateImage");
  PFN_vkDestroyImage vkDestroyImage = find("vkDestroyImage");
  PFN_vkGetImageMemoryRequirements vkGetImageMemoryRequirements = find("vkGetImageMemoryRequirements");
  PFN_vkBindImageMemory vkBindImageMemory = find("vkBindImageMemory");
  PFN_vkCreateImageView vkCreateImageView = find("vkCreateImageView");
  PFN_vkDestroyImageView vkDestroyImageView = find("vkDestroyImageView");
  PFN_vkCreateSampler vkCreateSampler = find("vkCreateSampler");
  PFN_vkDestroySampler vkDestroySampler = find("vkDestroySampler");

  // Passes, descriptors and pipelines
  PFN_vkCreateRenderPass vkCreateRenderPass = find("vkCreateRenderPass");
  PFN_vkDestroyRenderPass vkDestroyRenderPass = find("vkDestroyRenderPass");
  PFN_vkCreateFramebuffer vkCreateFramebuffer = find("vkCreateFramebuffer");
  PFN_vkDestroyFramebuffer vkDestroyFramebuffer = find("vkDestroyFramebuffer");
  PFN_vkCreateDescriptorPool vkCreateDescriptorPool = find("vkCreateDescriptorPool");
  PFN_vkDestroyDescriptorPool vkDestroyDescriptorPool = find("vkDestroyDescriptorPool");
  PFN_vkCreateDescriptorSetLayout vkCreateDescriptorSetLayout = find("vkCreateDescriptorSetLayout");
  PFN_vkDestroyDescriptorSetLayout vkDestroyDescriptorSetLayout = find("vkDestroyDescriptorSetLayout");
  PFN_vkAllocateDescriptorSets vkAllocateDescriptorSets = find("vkAllocateDescriptorSets");
  PFN_vkFreeDescriptorSets vkFreeDescriptorSets = find("vkFreeDescriptorSets");
  PFN_vkUpdateDescriptorSets vkUpdateDescriptorSets = find("vkUpdateDescriptorSets");
  PFN_vkCreateShaderModule vkCreateShaderModule = find("vkCreateShaderModule");
  PFN_vkDestroyShaderModule vkDestroyShaderModule = find("vkDestroyShaderModule");
  PFN_vkCreatePipelineLayout vkCreatePipelineLayout = find("vkCreatePipelineLayout");
  PFN_vkDestroyPipelineLayout vkDestroyPipelineLayout = find("vkDestroyPipelineLayout");
  PFN_vkCreateGraphicsPipelines vkCreateGraphicsPipelines = find("vkCreateGraphicsPipelines");
  PFN_vkDestroyPipeline vkDestroyPipeline = find("vkDestroyPipeline");

  // Recording
  PFN_vkCreateCommandPool vkCreateCommandPool = find("vkCreateCommandPool");
  PFN_vkDestroyCommandPool vkDestroyCommandPool = find("vkDestroyCommandPool");
  PFN_vkAllocateCommandBuffers vkAllocateCommandBuffers = find("vkAllocateCommandBuffers");
  PFN_vkFreeCommandBuffers vkFreeCommandBuffers = find("vkFreeCommandBuffers");
  PFN_vkBeginCommandBuffer vkBeginCommandBuffer = find("vkBeginCommandBuffer");
  PFN_vkEndCommandBuffer vkEndCommandBuffer = find("vkEndCommandBuffer");
  PFN_vkResetCommandBuffer vkResetCommandBuffer = find("vkResetCommandBuffer");
  PFN_vkCmdPipelineBarrier vkCmdPipelineBarrier = find("vkCmdPipelineBarrier");
  PFN_vkCmdBeginRenderPass vkCmdBeginRenderPass = find("vkCmdBeginRenderPass");
  PFN_vkCmdEndRenderPass vkCmdEndRenderPass = find("vkCmdEndRenderPass");
  PFN_vkCmdExecuteCommands vkCmdExecuteCommands = find("vkCmdExecuteCommands");
  PFN_vkCmdBindPipeline vkCmdBindPipeline = find("vkCmdBindPipeline");
  PFN_vkCmdBindDescriptorSets vkCmdBindDescriptorSets = find("vkCmdBindDescriptorSets");
  PFN_vkCmdPushConstants vkCmdPushConstants = find("vkCmdPushConstants");
  PFN_vkCmdSetViewport vkCmdSetViewport = find("vkCmdSetViewport");
  PFN_vkCmdSetScissor vkCmdSetScissor = find("vkCmdSetScissor");
  PFN_vkCmdBindVertexBuffers vkCmdBindVertexBuffers = find("vkCmdBindVertexBuffers");
  PFN_vkCmdBindIndexBuffer vkCmdBindIndexBuffer = find("vkCmdBindIndexBuffer");
  PFN_vkCmdDraw vkCmdDraw = find("vkCmdDraw");
  PFN_vkCmdDrawIndexed vkCmdDrawIndexed = find("vkCmdDrawIndexed");
  PFN_vkCmdCopyBuffer vkCmdCopyBuffer = find("vkCmdCopyBuffer");
  PFN_vkCmdCopyImage vkCmdCopyImage = find("vkCmdCopyImage");
  PFN_vkCmdCopyBufferToImage vkCmdCopyBufferToImage = find("vkCmdCopyBufferToImage");
  PFN_vkCmdCopyImageToBuffer vkCmdCopyImageToBuffer = find("vkCmdCopyImageToBuffer");
  PFN_vkCmdBlitImage vkCmdBlitImage = find("vkCmdBlitImage");
  PFN_vkCmdClearColorImage vkCmdClearColorImage = find("vkCmdClearColorImage");
  PFN_vkCmdClearDepthStencilImage vkCmdClearDepthStencilImage = find("vkCmdClearDepthStencilImage");

  // Optional: call these only when the device's DeviceAbilities say so
  PFN_vkCmdBeginRendering vkCmdBeginRendering =
      find("vkCmdBeginRendering", "vkCmdBeginRenderingKHR", VK_API_VERSION_1_3);
  PFN_vkCmdEndRendering vkCmdEndRendering = find("vkCmdEndRendering", "vkCmdEndRenderingKHR", VK_API_VERSION_1_3);
  PFN_vkCmdSetPolygonModeEXT vkCmdSetPolygonModeEXT = find("vkCmdSetPolygonModeEXT");
  PFN_vkCmdDrawMeshTasksNV vkCmdDrawMeshTasksNV = find("vkCmdDrawMeshTasksNV");
  PFN_vkGetBufferDeviceAddress vkGetBufferDeviceAddress =
      find("vkGetBufferDeviceAddress", "vkGetBufferDeviceAddressKHR", VK_API_VERSION_1_2);
  PFN_vkGetAccelerationStructureBuildSizesKHR vkGetAccelerationStructureBuildSizesKHR =
      find("vkGetAccelerationStructureBuildSizesKHR");
  PFN_vkCreateAccelerationStructureKHR vkCreateAccelerationStructureKHR = find("vkCreateAccelerationStructureKHR");
  PFN_vkDestroyAccelerationStructureKHR vkDestroyAccelerationStructureKHR = find("vkDestroyAccelerationStructureKHR");
  PFN_vkCmdBuildAccelerationStructuresKHR vkCmdBuildAccelerationStructuresKHR =
      find("vkCmdBuildAccelerationStructuresKHR");
  PFN_vkGetAccelerationStructureDeviceAddressKHR vkGetAccelerationStructureDeviceAddressKHR =
      find("vkGetAccelerationStructureDeviceAddressKHR");
  PFN_vkCreateRayTracingPipelinesKHR vkCreateRayTracingPipelinesKHR = find("vkCreateRayTracingPipelinesKHR");
  PFN_vkGetRayTracingShaderGroupHandlesKHR vkGetRayTracingShaderGroupHandlesKHR =
      find("vkGetRayTracingShaderGroupHandlesKHR");
  PFN_vkCmdTraceRaysKHR vkCmdTraceRaysKHR = find("vkCmdTraceRaysKHR");
};

}  // namespace tvc::vulkan
