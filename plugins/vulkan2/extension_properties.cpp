#include "plugins/vulkan2/extension_properties.h"

namespace tvc::vulkan {
namespace {

/// By VkDriverId.
constexpr const char* g_driveridstr[] = {
    "VK_DRIVER_ID_NULL",
    "VK_DRIVER_ID_AMD_PROPRIETARY_KHR",
    "VK_DRIVER_ID_AMD_OPEN_SOURCE_KHR",
    "VK_DRIVER_ID_MESA_RADV_KHR",
    "VK_DRIVER_ID_NVIDIA_PROPRIETARY_KHR",
    "VK_DRIVER_ID_INTEL_PROPRIETARY_WINDOWS_KHR",
    "VK_DRIVER_ID_INTEL_OPEN_SOURCE_MESA_KHR",
    "VK_DRIVER_ID_IMAGINATION_PROPRIETARY_KHR",
    "VK_DRIVER_ID_QUALCOMM_PROPRIETARY_KHR",
    "VK_DRIVER_ID_ARM_PROPRIETARY_KHR",
    "VK_DRIVER_ID_GOOGLE_SWIFTSHADER",
    "VK_DRIVER_ID_GGP_PROPRIETARY",
    "VK_DRIVER_ID_BROADCOM_PROPRIETARY",
    "VK_DRIVER_ID_MESA_LLVMPIPE",
    "VK_DRIVER_ID_MOLTENVK",
    "VK_DRIVER_ID_COREAVI_PROPRIETARY",
    "VK_DRIVER_ID_JUICE_PROPRIETARY",
    "VK_DRIVER_ID_VERISILICON_PROPRIETARY",
    "VK_DRIVER_ID_MESA_TURNIP",
    "VK_DRIVER_ID_MESA_V3DV",
    "VK_DRIVER_ID_MESA_PANVK",
    "VK_DRIVER_ID_SAMSUNG_PROPRIETARY",
    "VK_DRIVER_ID_MESA_VENUS",
    "VK_DRIVER_ID_MESA_DOZEN",
    "VK_DRIVER_ID_MESA_NVK",
    "VK_DRIVER_ID_IMAGINATION_OPEN_SOURCE_MESA",
    "VK_DRIVER_ID_MESA_HONEYKRISP",
    "VK_DRIVER_ID_VULKAN_SC_EMULATION_ON_VULKAN",
};

/// Writes "  - name : value" lines with the names padded to `width`.
void report_values(Plugin& log, std::span<const NamedValue> values, int width) {
  for (const auto& [name, value] : values) log.tracef("  - %-*s: %lu", width, name, value);
}

void report_properties(Plugin& log, const VkPhysicalDeviceMeshShaderPropertiesNV& mesh) {
  constexpr int kWidth = 36;
  constexpr size_t kBeforeGroupSize = 2;
  const NamedValues values = named_values(mesh);
  const auto [x, y, z] = mesh.maxTaskWorkGroupSize;
  report_values(log, std::span(values).first(kBeforeGroupSize), kWidth);
  log.tracef("  - %-*s: [%d;%d;%d]", kWidth, "maxTaskWorkGroupSize", x, y, z);
  report_values(log, std::span(values).subspan(kBeforeGroupSize), kWidth);
}

void report_properties(Plugin& log, const VkPhysicalDevicePCIBusInfoPropertiesEXT& bus) {
  report_values(log, named_values(bus), 14);
}

void report_properties(Plugin& log, const VkPhysicalDeviceDriverProperties& driver) {
  const char* id = driver_name(driver.driverID);
  const auto [major, minor, subminor, patch] = driver.conformanceVersion;
  log.tracef("  - driver name                 : %s", driver.driverName);
  log.tracef("  - driver ID                   : %s (%d)", id ? id : "unknown", driver.driverID);
  log.tracef("  - driver conformance version  : %d.%d.%d.%d:", major, minor, subminor, patch);
  log.tracef("  - driver info                 : %s", driver.driverInfo);
}

void report_properties(Plugin& log, const VkPhysicalDeviceShaderCorePropertiesAMD& core) {
  const NamedValue values[] = {
      {"shader engines", core.shaderEngineCount},
      {"compute units per shader engine", uint64_t{core.shaderArraysPerEngineCount} * core.computeUnitsPerShaderArray},
      {"SIMD per compute unit", core.simdPerComputeUnit},
      {"wavefronts per SIMD", core.wavefrontsPerSimd},
      {"threads per wavefront", core.wavefrontSize},
      {"scalar registers per SIMD", core.sgprsPerSimd},
      {"vector registers per SIMD", core.vgprsPerSimd},
  };
  report_values(log, values, 32);
}

void report_properties(Plugin& log, const VkPhysicalDeviceRayTracingPipelinePropertiesKHR& pipeline) {
  report_values(log, named_values(pipeline), 36);
}

void report_properties(Plugin& log, const VkPhysicalDeviceAccelerationStructurePropertiesKHR& acceleration) {
  report_values(log, named_counts(acceleration), 60);
  report_values(log, named_values(acceleration), 60);
}

}  // namespace

const char* driver_name(uint32_t driver_id) {
  return driver_id < std::size(g_driveridstr) ? g_driveridstr[driver_id] : nullptr;
}

void vk_physical_device::read_extension_properties(const Report& report) {
  const auto read = [&](const char* extension, auto& structure) {
    if (!offers(extension)) return;
    query_properties(&structure);
    if (!report.features) return;
    report.log.tracef("- %s:", extension);
    report_properties(report.log, structure);
  };
  read(VK_KHR_RAY_TRACING_PIPELINE_EXTENSION_NAME, extension_properties.ray_pipeline);
  read(VK_KHR_ACCELERATION_STRUCTURE_EXTENSION_NAME, extension_properties.acceleration);
  read(VK_NV_MESH_SHADER_EXTENSION_NAME, extension_properties.mesh_shader);
  read(VK_EXT_PCI_BUS_INFO_EXTENSION_NAME, extension_properties.pci_bus);
  read(VK_KHR_DRIVER_PROPERTIES_EXTENSION_NAME, extension_properties.driver);
  read(VK_AMD_SHADER_CORE_PROPERTIES_EXTENSION_NAME, extension_properties.shader_core);
  if (offers(VK_NV_RAY_TRACING_EXTENSION_NAME)) query_properties(&extension_properties.ray_tracing_nv);
}

NamedValues named_values(const VkPhysicalDeviceMeshShaderPropertiesNV& properties) {
  return {
      {"maxDrawMeshTasksCount", properties.maxDrawMeshTasksCount},
      {"maxTaskWorkGroupInvocations", properties.maxTaskWorkGroupInvocations},
      {"maxTaskTotalMemorySize", properties.maxTaskTotalMemorySize},
      {"maxTaskOutputCount", properties.maxTaskOutputCount},
      {"maxMeshWorkGroupInvocations", properties.maxMeshWorkGroupInvocations},
      {"maxMeshTotalMemorySize", properties.maxMeshTotalMemorySize},
      {"maxMeshOutputVertices", properties.maxMeshOutputVertices},
      {"maxMeshOutputPrimitives", properties.maxMeshOutputPrimitives},
      {"maxMeshMultiviewViewCount", properties.maxMeshMultiviewViewCount},
      {"meshOutputPerVertexGranularity", properties.meshOutputPerVertexGranularity},
      {"meshOutputPerPrimitiveGranularity", properties.meshOutputPerPrimitiveGranularity},
  };
}

NamedValues named_values(const VkPhysicalDevicePCIBusInfoPropertiesEXT& properties) {
  return {
      {"pciDomain", properties.pciDomain},
      {"pciBus", properties.pciBus},
      {"pciDevice", properties.pciDevice},
      {"pciFunction", properties.pciFunction},
  };
}

NamedValues named_values(const VkConformanceVersion& version) {
  return {
      {"major", version.major},
      {"minor", version.minor},
      {"subminor", version.subminor},
      {"patch", version.patch},
  };
}

NamedValues named_values(const VkPhysicalDeviceShaderCorePropertiesAMD& properties) {
  return {
      {"shaderEngineCount", properties.shaderEngineCount},
      {"shaderArraysPerEngineCount", properties.shaderArraysPerEngineCount},
      {"computeUnitsPerShaderArray", properties.computeUnitsPerShaderArray},
      {"simdPerComputeUnit", properties.simdPerComputeUnit},
      {"wavefrontsPerSimd", properties.wavefrontsPerSimd},
      {"wavefrontSize", properties.wavefrontSize},
      {"sgprsPerSimd", properties.sgprsPerSimd},
      {"minSgprAllocation", properties.minSgprAllocation},
      {"maxSgprAllocation", properties.maxSgprAllocation},
      {"sgprAllocationGranularity", properties.sgprAllocationGranularity},
      {"vgprsPerSimd", properties.vgprsPerSimd},
      {"minVgprAllocation", properties.minVgprAllocation},
      {"maxVgprAllocation", properties.maxVgprAllocation},
      {"vgprAllocationGranularity", properties.vgprAllocationGranularity},
  };
}

NamedValues named_values(const VkPhysicalDeviceRayTracingPipelinePropertiesKHR& properties) {
  return {
      {"shaderGroupHandleSize", properties.shaderGroupHandleSize},
      {"maxRayRecursionDepth", properties.maxRayRecursionDepth},
      {"maxShaderGroupStride", properties.maxShaderGroupStride},
      {"shaderGroupBaseAlignment", properties.shaderGroupBaseAlignment},
      {"shaderGroupHandleCaptureReplaySize", properties.shaderGroupHandleCaptureReplaySize},
      {"maxRayDispatchInvocationCount", properties.maxRayDispatchInvocationCount},
      {"shaderGroupHandleAlignment", properties.shaderGroupHandleAlignment},
      {"maxRayHitAttributeSize", properties.maxRayHitAttributeSize},
  };
}

NamedValues named_values(const VkPhysicalDeviceRayTracingPropertiesNV& properties) {
  return {
      {"shaderGroupHandleSize", properties.shaderGroupHandleSize},
      {"maxRecursionDepth", properties.maxRecursionDepth},
      {"maxShaderGroupStride", properties.maxShaderGroupStride},
      {"shaderGroupBaseAlignment", properties.shaderGroupBaseAlignment},
      {"maxGeometryCount", properties.maxGeometryCount},
      {"maxInstanceCount", properties.maxInstanceCount},
      {"maxTriangleCount", properties.maxTriangleCount},
      {"maxDescriptorSetAccelerationStructures", properties.maxDescriptorSetAccelerationStructures},
  };
}

NamedValues named_counts(const VkPhysicalDeviceAccelerationStructurePropertiesKHR& properties) {
  return {
      {"maxGeometryCount", properties.maxGeometryCount},
      {"maxInstanceCount", properties.maxInstanceCount},
      {"maxPrimitiveCount", properties.maxPrimitiveCount},
  };
}

NamedValues named_values(const VkPhysicalDeviceAccelerationStructurePropertiesKHR& properties) {
  return {
      {"maxPerStageDescriptorAccelerationStructures", properties.maxPerStageDescriptorAccelerationStructures},
      {"maxPerStageDescriptorUpdateAfterBindAccelerationStructures",
       properties.maxPerStageDescriptorUpdateAfterBindAccelerationStructures},
      {"maxDescriptorSetAccelerationStructures", properties.maxDescriptorSetAccelerationStructures},
      {"maxDescriptorSetUpdateAfterBindAccelerationStructures",
       properties.maxDescriptorSetUpdateAfterBindAccelerationStructures},
      {"minAccelerationStructureScratchOffsetAlignment", properties.minAccelerationStructureScratchOffsetAlignment},
  };
}

}  // namespace tvc::vulkan
