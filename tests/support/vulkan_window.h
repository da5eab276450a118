#pragma once

#include <array>
#include <string>

#include "core/render/renderer.h"
#include "tests/support/log_capture.h"
#include "tests/support/x_window.h"

namespace test {

/// Renderer options for every Vulkan test. They only work with the Khronos validation layer installed.
inline constexpr char kVulkanValidation[] = "vulkan_enable_validation_layer";

/// Has the validation layer check synchronisation too, in this process and those that it starts. A software GPU
/// runs everything in order, so a missing barrier shows in no other way.
void enable_synchronization_validation();

/// What each line of the log that reports an error of the validation layer holds.
inline constexpr char kValidationErrorMark[] = "[Vulkan2] (ERROR)";

/// Fails the test for each error of the validation layer in a log's text.
void expect_no_validation_errors(const std::string& log);

/// The Vulkan plug-in, loaded from its file with validation on, but not initialised. At the end it is unloaded, and
/// any error of the layer fails the test, leaked objects included. A test that uses it needs the CMake target
/// plugin_tvc_vulkan2.
class VulkanPlugin {
 public:
  VulkanPlugin();
  ~VulkanPlugin();
  VulkanPlugin(const VulkanPlugin&) = delete;

  tvc::Renderer* renderer() const { return renderer_; }
  tvc::Renderer* operator->() const { return renderer_; }
  /// Everything that has been logged. Clearing it would hide the layer's errors.
  const LogCapture& log() const { return log_; }

 private:
  LogCapture log_;
  tvc::Renderer* renderer_ = nullptr;
};

/// An X window with the Vulkan renderer started on it.
class VulkanWindow {
 public:
  using Pixel = std::array<int, 4>;

  /// The default width pads the rows of any linear image. `options` are renderer option words beside validation.
  explicit VulkanWindow(int width = 250, int height = 100, const char* msaa = "Off", const char* options = "");

  tvc::Renderer* renderer() const { return plugin_.renderer(); }
  tvc::Renderer* operator->() const { return renderer(); }
  tvc::RendererGpu* gpu() const { return gpu_; }
  tvc::RenderWindow* window() const { return window_; }
  const LogCapture& log() const { return plugin_.log(); }

  /// Begins a frame and its pass; ends and presents it.
  void begin_frame();
  void end_frame();
  void frame(const auto& draw) {
    begin_frame();
    draw();
    end_frame();
  }

  /// RGBA of the last finished frame, counted from its top left corner.
  Pixel pixel(int x, int y);
  void resize(int width, int height);

 private:
  XWindow x_window_;
  VulkanPlugin plugin_;
  tvc::RendererGpu* gpu_ = nullptr;
  tvc::RenderWindow* window_ = nullptr;
};

}  // namespace test
