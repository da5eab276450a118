#pragma once

#include <map>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "core/ui/vector/backend.h"
#include "core/ui/vector/face.h"
#include "core/ui/vector/rasterizer.h"

namespace tvc::nvg {

struct PlacedGlyph {
  Glyph glyph;
  Transform to_frame;  ///< From the pixels of the glyph's picture, with the pen at the origin.
};

/// One fill, stroke or text of a frame, in the frame's units.
struct Layer {
  Paint paint;
  Box scissor;
  Edges edges;
  std::vector<PlacedGlyph> glyphs;
};

/// Packs masks into a square of kSheetSide, shelf by shelf.
class Sheet {
 public:
  explicit Sheet(SheetKind kind) : kind_(kind), texels_(kSheetSide * kSheetSide) {}

  /// Where the mask was put; nothing when there is no room.
  std::optional<Box> add(const Mask& mask);
  void clear();
  /// Sends the rows that have changed.
  void upload(Backend& backend);

 private:
  SheetKind kind_;
  Bytes texels_;
  int x_ = 0, shelf_top_ = 0, shelf_bottom_ = 0;
  std::optional<int> first_changed_row_;
};

/// Draws layers: turns them into masks and quads, and hands those to the back end whenever a sheet is full.
class Compositor {
 public:
  Compositor(std::unique_ptr<Backend> backend, bool antialias) : backend_(std::move(backend)), rasterizer_(antialias) {}

  const Backend& backend() const { return *backend_; }

  /// The faces of the glyphs must outlive the compositor, which keeps their pictures.
  void draw(std::span<const Layer> layers, vec2 frame_size);

 private:
  struct KeptGlyph {
    Box texels;
    vec2 offset;
  };

  void add_shape(const Layer& layer, vec2 pixels_per_unit);
  void add_glyphs(const Layer& layer);
  const KeptGlyph& keep(const Glyph& glyph);
  void add_quad(const Batch::Style& style, const Transform& to_frame, const Box& box, const Box& texels);
  void flush();

  std::unique_ptr<Backend> backend_;
  Rasterizer rasterizer_;
  Sheet shape_sheet_{kShapeSheet}, glyph_sheet_{kGlyphSheet};
  std::map<Glyph, KeptGlyph> glyphs_;
  Batch batch_;
};

}  // namespace tvc::nvg
