#pragma once

#include "core/math/vec.h"
#include "core/node/ref.h"

namespace tvc {
class Font;
class GpuProgram;
class Renderer;
class Texture;
}  // namespace tvc

class QZ_Demo;

/// A TrueType font among the data files, baked into a texture.
struct QZ_DemoFont {
  /// `size` is the height in pixels. True at once when it is loaded.
  bool init(const char* file, float size, tvc::Renderer* renderer);
  /// False when there was nothing to release.
  bool cleanup(tvc::Renderer* renderer);

  tvc::Ref<tvc::Font> font;
  tvc::Texture* texture = nullptr;  ///< The font's; null unless it loaded.
};

/// The run's statistics as plain lines in the top left corner: a lighter alternative to the heads-up display, on
/// OpenGL only. A demo that wants it keeps one, and calls it from its own operations.
class TextOverlay {
 public:
  explicit TextOverlay(QZ_Demo& demo) : demo_(demo) {}

  /// Without a font or the program, what needs them is left out.
  bool fonts_init();
  bool font_init_gpu_program_gl();
  void cleanup();

  /// Lays this frame's lines out, and then has the demo's `demo_osi_update` add its own.
  void osi_update_v2();
  void add_line(const tvc::vec4& color, const char* text);
  void draw();

 private:
  void add_progress_lines();

  QZ_Demo& demo_;
  QZ_DemoFont body_;
  QZ_DemoFont title_;
  tvc::GpuProgram* program_ = nullptr;  ///< Of the demo's resources.
  int next_y_ = 0;
};
