#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sdk/demos/demo.h"
#include "sdk/runtime/globals.h"
#include "tests/support/gl_window.h"
#include "tests/support/log_capture.h"
#include "tests/support/paths.h"

struct QZ_Window3DCreateParams;

namespace test {

/// Runs the SDK with the build's data, and one demo in a real window, frame by frame on the calling thread. The
/// parameters in `QZ` are not restored, so each test needs a process of its own, as under ctest.
class DemoRig {
 public:
  DemoRig();
  /// Fails the test when a GL error is left.
  ~DemoRig();

  /// Ends the last demo, and answers whether the new one initialised.
  bool start(std::unique_ptr<QZ_Demo> demo, int width, int height);
  /// A demo of the factory's class for that code, or null.
  static std::unique_ptr<QZ_Demo> new_demo(const char* code);
  /// The same for a code of the factory, on Vulkan if it ends in "-vk".
  bool start(const char* code, int width, int height);
  /// The same on Vulkan, where any error of the validation layer fails the test. It takes the log capture.
  bool start_vulkan(std::unique_ptr<QZ_Demo> demo, int width, int height);
  /// Runs Vulkan without the validation layer, whose checks would weigh on a benchmark. Call before starting.
  void unvalidated() { validated_ = false; }
  void stop();

  /// Renders the frame at `time` seconds. Only Vulkan presents it, which moves on to the next frame in flight.
  void frame(double time = 0);
  /// Takes as many frames as the UI needs to notice.
  void click(int x, int y);
  void resize(int width, int height);

  /// Of the last frame. As for the mouse, y counts from the top.
  Rgb pixel(int x, int y) const;
  /// Every pixel, row after row from the top.
  std::vector<Rgb> picture() const;
  void screenshot(const std::string& path) const;

  /// Adds a data file of one row or more of RGBA pixels, top row first, and returns its name.
  std::string add_image(const std::string& name, int width, std::initializer_list<tvc::vec4u8> pixels) const;

  QZ_Demo& demo() const { return *demo_; }

 private:
  bool start_in_window(std::unique_ptr<QZ_Demo> demo, QZ_Window3DCreateParams request);

  TempDir app_dir_;
  std::optional<LogCapture> vulkan_log_;
  QZ_Window3D* window_ = nullptr;
  std::unique_ptr<QZ_Demo> demo_;
  bool validated_ = true;
};

}  // namespace test
