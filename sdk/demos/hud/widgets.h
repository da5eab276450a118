#pragma once

// What the windows of the heads-up display share. Nothing here allocates, since it runs in every frame.

#include <cstddef>
#include <string_view>

#include "core/math/vec.h"
#include "core/runtime/text.h"

namespace hud {

/// `kPanel` is that of the display's panels, which lie behind all other windows and stay there when clicked: the
/// windows that a scene's scripts add to the frame lie above them.
enum WindowFlags {
  kNoTitleBar = 1,
  kNoResize = 2,
  kNoMove = 4,
  kNoCollapse = 32,
  kFixed = kNoResize | kNoMove,
  kNoBringToFront = 8192,
  kPanel = kFixed | kNoBringToFront,
};

inline constexpr tvc::vec4 kSensorWindowBorder{0.7f, 0.7f, 0.7f, 0.5f};

/// A length in pixels at the display's scale.
int scaled(int length);

/// A formatted line, cut to 255 characters.
class Line {
 public:
  explicit Line(const char* format, ...) TVC_PRINTF(2, 3);
  const char* c_str() const { return text_; }
  operator const char*() const { return text_; }

 private:
  char text_[256];
};

/// The text, or its first `limit` characters followed by "...".
Line shortened(std::string_view text, std::size_t limit);
/// The application's name, word size and version.
Line application_title();

/// Uses a font to the end of its scope.
class Font {
 public:
  explicit Font(int font);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;
};

void set_text_color(const tvc::vec4& color);
/// Room between paragraphs.
void gap();

/// Begin a window at a place, or in the middle of a screen, and answer whether its contents show. Given `open`, it
/// has a close button. End it either way.
bool begin_window(const char* title, int x, int y, int width, int height, int flags, bool* open = nullptr);
bool begin_dialog(const char* title, int screen_width, int screen_height, int width, int height, bool* open = nullptr);

}  // namespace hud
