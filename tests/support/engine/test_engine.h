#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/app_engine.h"

namespace tve {
class Core3D;
class Window3D;
}  // namespace tve

namespace test {

/// The real engine, driven as a host drives it, on real X windows. One may exist at a time.
///
///     test::Engine engine;
///     ASSERT_TRUE(engine.start_scene(test::scene(test::script("FRAME", "print('tick')"))));
///     engine.frames(2);
///     EXPECT_THAT(engine.take_prints(), ElementsAre("tick", "tick"));
class Engine {
 public:
  static constexpr double kFrameTime = 1.0 / 60;

  /// Initialises and starts the engine, with the build's plug-ins on the search path and the log captured.
  /// With TARVON_TEST_LOG in the environment the log goes to the terminal too.
  Engine();
  ~Engine();

  tve::AppEngine* operator->() { return &app_; }
  tve::Core3D& core() const;

  /// `load`, `open_windows`, and the INIT scripts of each window. False when any of it fails.
  bool start_scene(std::string_view xml);
  bool start_scene_file(const std::string& path);

  /// Only loads a scene's text.
  bool load(std::string_view xml);
  /// Creates a window for every window node, on the calling thread, and compiles the scene for each.
  bool open_windows();
  /// The same for one node, so that a thread can open its own. A node of renderer type "Vulkan2" gets that plug-in.
  /// Answers the window's id, or 0; the scene is not compiled.
  int open_window(size_t index);
  /// Ends the demo and starts the engine core afresh for another scene, which gets the same X windows.
  void restart();

  /// The window of the window node at `index`; null, and the id -1, when it has not been opened.
  tve::Window3D* window(size_t index = 0) const;
  int window_id(size_t index = 0) const;
  /// Resizes the X window and tells the engine.
  void resize(int width, int height, size_t index = 0);

  /// Renders that many frames of every window, and tells whether all of them succeeded.
  bool frames(int count = 1, double dt = kFrameTime);
  /// Runs Lua text now, among the globals of the window's scripts and with its context current.
  bool run_lua(const std::string& text, size_t index = 0);

  /// The log's lines so far, each as "[level] message".
  std::vector<std::string> log() const;
  /// How many of them contain `text`.
  int count_log(std::string_view text) const;
  void clear_log();
  /// What scripts have printed since the last call.
  std::vector<std::string> take_prints();

 private:
  struct Data;
  bool run_init_scripts();

  tve::AppEngine app_;
  std::unique_ptr<Data> data_;
};

/// A scene of `elements`, with a small window unless they declare one.
std::string scene(std::string_view elements);
/// A script element with its source inside. `attributes` go into its tag as they stand.
std::string script(std::string_view run_mode, std::string_view source, std::string_view attributes = {});

}  // namespace test
