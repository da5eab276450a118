#pragma once

#include <iosfwd>
#include <memory>
#include <vector>

#include "core/render/renderer.h"
#include "tests/support/x_window.h"

namespace test {

/// A pixel that was read back. Pixels are equal when no channel differs by more than rounding.
struct Rgb {
  int r = 0, g = 0, b = 0;
  bool operator==(const Rgb& other) const;
};
std::ostream& operator<<(std::ostream& out, const Rgb& color);

inline constexpr Rgb kBlack{0, 0, 0}, kWhite{255, 255, 255}, kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255};

enum class GlProfile {
  kCompatibility,  ///< What a window gets by default: the newest version, with the fixed-function pipeline.
  kCore,
  kLegacy,  ///< OpenGL 2.1. Mesa fixes this once in a process, so it needs the test to run alone, as under ctest.
};
std::ostream& operator<<(std::ostream& out, GlProfile profile);

/// An X window with a started OpenGL renderer, cleared to black, whose context is current.
/// It fails the test when a GL error is left at its end.
class GlWindow {
 public:
  explicit GlWindow(int width = 64, int height = 64, GlProfile profile = GlProfile::kCompatibility);
  ~GlWindow();

  tvc::Renderer* renderer() const { return renderer_.get(); }
  tvc::RenderWindow* render_window() const { return renderer_->get_current_render_window(); }

  /// Of the back buffer or the bound render target; y counts from the bottom.
  Rgb pixel(int x, int y) const;
  /// The whole window as RGBA bytes, bottom row first.
  std::vector<unsigned char> pixels() const;

 private:
  XWindow window_;
  std::unique_ptr<tvc::Renderer> renderer_;
};

}  // namespace test
