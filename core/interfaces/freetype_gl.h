#pragma once

#include <cstddef>

#include "core/runtime/plugin.h"

namespace tvc {

class Font;
class GpuProgram;
class Renderer;

/// The outside plug-in "FreeTypeGL" (PLUGIN_TYPE_OTHER). It keeps fonts under ids above 0, and fills the engine's Font
/// objects with text. What the lettered values mean is the plug-in's business. The order of the operations is part of
/// the plug-in ABI.
class FreeTypeGLPluginInterface : public Plugin {
 public:
  virtual int font_killall(Renderer* renderer) = 0;
  /// Returns the font's id.
  virtual int font_load(Renderer* renderer, const char* path, size_t a, size_t b, int c, float size, float d) = 0;
  virtual int font_kill(Renderer* renderer, int font) = 0;
  virtual void unused_4() {}
  virtual int text2d_init(Font* object, int font, const char* text) = 0;
  virtual int text2d_cleanup(Renderer* renderer, Font* object) = 0;
  virtual int text2d_add(Font* object, const char* text, float a, float b, float c, float d, float e, float f) = 0;
  virtual void unused_8() {}
  virtual void unused_9() {}
  virtual int text3d_add(Font* object, const char* text, float a, float b, float c, float d, float e, float f,
                         float g) = 0;
  virtual void unused_11() {}
  virtual void unused_12() {}
  virtual int text2d_render(Renderer* renderer, Font* object) = 0;
  virtual int text2d_clear(Renderer* renderer, Font* object) = 0;
  // Drawing with a GPU program of the caller's.
  virtual int text2d_render_setup(Renderer* renderer, GpuProgram* program) = 0;
  virtual int text2d_render_draw(Renderer* renderer, Font* object, GpuProgram* program) = 0;
  virtual int text2d_render_finish(Renderer* renderer) = 0;
  // The plug-in's own demonstration.
  virtual int demo_start(Renderer* renderer, const char* font_path) = 0;
  virtual int demo_stop(Renderer* renderer) = 0;
  virtual int demo_render(Renderer* renderer) = 0;
};

}  // namespace tvc
