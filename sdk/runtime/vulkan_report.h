#pragma once

#include <cstdint>
#include <string>

/// The report on the Vulkan instance and its GPUs, at `QZ.vulkan_report_level`. An index of 128 or more stands for
/// every GPU.
std::string qz_vk_build_report(std::uint64_t gpu);

/// False without the Vulkan plug-in.
bool qz_vk_is_raytracing_supported(std::uint64_t gpu);
/// Null without the Vulkan plug-in, and for an unknown GPU.
const char* qz_vk_gpu_get_name(std::uint64_t gpu);
