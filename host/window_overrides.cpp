#include "host/window_overrides.h"

#include <algorithm>
#include <utility>

#include "core/render/context_requests.h"
#include "core/runtime/log.h"
#include "core/runtime/text.h"
#include "core/runtime/x11.h"

namespace host {
namespace {

using S = HostSettings;
using W = tve::WindowAttributes;

constexpr std::pair<int S::*, bool W::*> kFlags[] = {
    {&S::sw_renderer, &W::sw_renderer},
    {&S::gl_core_profile, &W::gl_core_profile},
    {&S::gl_debug_profile, &W::gl_debug_profile},
    {&S::gl_forward_compatible, &W::gl_forward_compatible},
    {&S::gl_context_no_error, &W::gl_context_no_error},
    {&S::gl_context_robustness, &W::gl_context_robustness},
    {&S::gl_context_release_none, &W::gl_context_release_none},
};

constexpr std::pair<int S::*, int W::*> kNumbers[] = {
    {&S::gl_version_major, &W::gl_version_major},
    {&S::gl_version_minor, &W::gl_version_minor},
    {&S::gl_color_bits, &W::color_bits},
    {&S::gl_depth_bits, &W::depth_bits},
};

constexpr std::pair<std::string S::*, std::string W::*> kVulkanLists[] = {
    {&S::vulkan_instance_layers, &W::vulkan_instance_layers},
    {&S::vulkan_instance_extensions, &W::vulkan_instance_extensions},
    {&S::vulkan_device_layers, &W::vulkan_device_layers},
    {&S::vulkan_device_extensions, &W::vulkan_device_extensions},
};

std::string joined(const std::string& first, const std::string& second) {
  return first.empty() || second.empty() ? first + second : first + ' ' + second;
}

void apply_size(W& window, int width, int height) {
  if (width > 0) window.width = width;
  if (height > 0) window.height = height;
}

int scaled(int length, float scale) {
  constexpr float kBeyondAnyWindow = 1e9f;
  return static_cast<int>(
      std::clamp(static_cast<float>(length) * std::min(scale, kBeyondAnyWindow), 0.0f, kBeyondAnyWindow));
}

}  // namespace

void apply_settings(W& window, const HostSettings& settings, bool first) {
  for (const auto& [setting, flag] : kFlags) {
    if (settings.*setting != S::kNotGiven) window.*flag = settings.*setting == 1;
  }
  for (const auto& [setting, number] : kNumbers) {
    if (settings.*setting != S::kNotGiven) window.*number = settings.*setting;
  }
  for (const auto& [setting, list] : kVulkanLists) window.*list = joined(window.*list, settings.*setting);
  window.renderer_options = joined(settings.renderer_options, window.renderer_options);
  if (settings.gpu_index >= 0) window.gpu_index = settings.gpu_index;

  if (first && settings.window_offsets_enabled) {
    if (settings.window_offset_x >= 0) window.x_offset = settings.window_offset_x;
    if (settings.window_offset_y >= 0) window.y_offset = settings.window_offset_y;
  }
  apply_size(window, settings.width_override, settings.height_override);
  if (!settings.msaa.empty()) window.msaa = settings.msaa;
  if (settings.fullscreen_forced) window.fullscreen = settings.fullscreen;
  if (settings.benchmark) window.resizable = false;
}

void apply_new_scene(W& window, const NewSceneWindow& request) {
  if (request.width <= 0 && request.height <= 0) return;
  apply_size(window, request.width, request.height);
  if (!request.msaa.empty()) window.msaa = request.msaa;
  window.fullscreen = request.fullscreen;
}

std::optional<std::string> settle_opengl_version(W& window, const W& scene, const HostSettings& settings,
                                                 std::string_view name) {
  const int major = window.gl_version_major, minor = window.gl_version_minor;
  if (window.renderer_type.starts_with("Vulkan") || tvc::opengl_version_exists(major, minor)) return std::nullopt;
  const std::string missing = tvc::opengl_missing_version_text(major, minor);
  const std::string window_name(name);
  if (settings.gl_version_minor != S::kNotGiven && settings.gl_version_major == S::kNotGiven) {
    window.gl_version_minor = tvc::opengl_version_exists(major, scene.gl_version_minor) ? scene.gl_version_minor : 0;
    return tvc::utils::format(
        "Bad value for the switch /glminor, or init0.xml's gl_version_minor: %d is not used (%s; %d is the "
        "gl_version_major of the scene's window %s).",
        minor, missing.c_str(), major, window_name.c_str());
  }
  if (settings.gl_version_major != S::kNotGiven && settings.gl_version_minor == S::kNotGiven) {
    window.gl_version_minor = 0;
    return tvc::utils::format(
        "The gl_version_minor %d of the scene's window %s is not used with /glmajor, or init0.xml's "
        "gl_version_major, %d (%s): %d.0 is asked for.",
        minor, window_name.c_str(), major, missing.c_str(), major);
  }
  return std::nullopt;
}

float apply_dpi_scale(W& window, const HostSettings& settings, int desktop_dpi) {
  const auto dpi = static_cast<float>(desktop_dpi);
  float scale = dpi > tvc::x11::kStandardDpi ? dpi / tvc::x11::kStandardDpi : S::kNotGiven;
  if (window.dpi_scale > 0) scale = window.dpi_scale;
  if (settings.dpi_scale > 0) scale = settings.dpi_scale;
  if (scale > 0 && scale != 1) {
    window.width = scaled(window.width, scale);
    window.height = scaled(window.height, scale);
    tvc::tracef("DPI scale: %.1f - new window size: %d x %d", scale, window.width, window.height);
  }
  return scale;
}

}  // namespace host
