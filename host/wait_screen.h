#pragma once

#include <cstddef>
#include <thread>

#include "engine/core/scene_node_window.h"
#include "host/host.h"

namespace tvc {
class Font;
}

namespace host {

/// For as long as it lives, draws the progress that a window's INIT scripts report. It has a thread, a connection
/// and an OpenGL renderer of its own, since the window's are busy.
class WaitScreen {
 public:
  /// `index` is that of the window's node in the scene.
  WaitScreen(const Host& host, const tve::WindowAttributes& window, size_t index, unsigned long x_window);

 private:
  void run(const std::stop_token& stop) const;
  void draw(tvc::Renderer& renderer, tvc::RenderWindow* surface, tvc::Font& font) const;

  const Host& host_;
  const tve::WindowAttributes& window_;
  const size_t index_;
  const unsigned long x_window_;
  std::jthread thread_;
};

}  // namespace host
