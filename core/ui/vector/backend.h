#pragma once

// What vector drawing needs of a graphics API: blending painted quads through a texture of coverage.

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

#include "core/runtime/bytes.h"
#include "core/ui/vector/paint.h"

namespace tvc {
class Renderer;
}

namespace tvc::nvg {

/// The two square textures of coverage bytes.
enum SheetKind {
  kShapeSheet,  ///< Read texel for pixel.
  kGlyphSheet,  ///< Read with linear filtering.
  kNumSheets,
};
inline constexpr int kSheetSide = 1024;

/// Triangles to draw, in order.
struct Batch {
  struct Vertex {
    vec2 position;  ///< In the units of the frame.
    vec2 texel;
  };

  struct Style {
    Paint paint;
    Box scissor;
    SheetKind sheet;
    bool operator==(const Style&) const = default;
  };

  struct Draw {
    Style style;
    std::size_t num_vertices;
  };

  vec2 frame_size;  ///< Stretched over the viewport.
  std::vector<Vertex> vertices;
  std::vector<Draw> draws;
};

class Backend {
 public:
  virtual ~Backend() = default;

  /// Whether this thread is drawing to the window that the back end was made for. The rest may only be called then.
  virtual bool is_current() const = 0;
  /// Width and height, in pixels.
  virtual std::array<int, 2> viewport_size() = 0;
  /// Replaces whole rows of a sheet.
  virtual void update_sheet(SheetKind sheet, int first_row, ByteView rows) = 0;
  /// Draws into the bound framebuffer and leaves the renderer's state as it was.
  virtual void draw(const Batch& batch) = 0;
};

/// Null unless `renderer`, which has to outlive the result, is a started OpenGL renderer. Supplied by core/opengl.
std::unique_ptr<Backend> create_backend(Renderer* renderer);

}  // namespace tvc::nvg
