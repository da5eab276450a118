#include "core/ui/vector/compositor.h"

#include <algorithm>

namespace tvc::nvg {

std::optional<Box> Sheet::add(const Mask& mask) {
  if (x_ + mask.width > kSheetSide) {
    x_ = 0;
    shelf_top_ = shelf_bottom_;
  }
  if (mask.width > kSheetSide || shelf_top_ + mask.height > kSheetSide) return std::nullopt;
  for (int row = 0; row < mask.height; ++row) {
    std::copy_n(&mask.coverage[row * mask.width], mask.width, &texels_[(shelf_top_ + row) * kSheetSide + x_]);
  }
  const Box place(x_, shelf_top_, mask.width, mask.height);
  x_ += mask.width;
  shelf_bottom_ = std::max(shelf_bottom_, shelf_top_ + mask.height);
  if (!first_changed_row_) first_changed_row_ = shelf_top_;
  return place;
}

void Sheet::clear() {
  x_ = shelf_top_ = shelf_bottom_ = 0;
  first_changed_row_.reset();
}

void Sheet::upload(Backend& backend) {
  if (!first_changed_row_) return;
  const int first = *first_changed_row_;
  backend.update_sheet(kind_, first, ByteView(texels_).first(shelf_bottom_ * kSheetSide).subspan(first * kSheetSide));
  first_changed_row_.reset();
}

void Compositor::draw(std::span<const Layer> layers, vec2 frame_size) {
  const auto [width, height] = backend_->viewport_size();
  if (width <= 0 || height <= 0) return;
  rasterizer_.resize(width, height);
  batch_.frame_size = frame_size;
  for (const Layer& layer : layers) {
    add_shape(layer, {width / frame_size.x, height / frame_size.y});
    add_glyphs(layer);
  }
  flush();
}

void Compositor::add_shape(const Layer& layer, vec2 pixels_per_unit) {
  const Batch::Style style{layer.paint, layer.scissor, kShapeSheet};
  const Transform to_frame = Transform::scaling(pixels_per_unit).inverse();
  rasterizer_.rasterize(layer.edges, pixels_per_unit, [&](const Box& strip, const Mask& mask) {
    std::optional<Box> texels = shape_sheet_.add(mask);
    if (!texels) {
      flush();
      texels = shape_sheet_.add(mask);
    }
    if (mask.width == 1) texels = Box{texels->centre().x, texels->y, 0, texels->height};
    add_quad(style, to_frame, strip, *texels);
  });
}

void Compositor::add_glyphs(const Layer& layer) {
  const Batch::Style style{layer.paint, layer.scissor, kGlyphSheet};
  for (const auto& [glyph, to_frame] : layer.glyphs) {
    const auto& [texels, offset] = keep(glyph);
    // Leaving out half of the empty border keeps the filter away from the neighbours.
    const Box box{offset.x, offset.y, texels.width, texels.height};
    if (box.width > 0) add_quad(style, to_frame, box.grown(-0.5f), texels.grown(-0.5f));
  }
}

const Compositor::KeptGlyph& Compositor::keep(const Glyph& glyph) {
  if (const auto found = glyphs_.find(glyph); found != glyphs_.end()) return found->second;
  const GlyphPicture picture = glyph.face->draw(glyph);
  std::optional<Box> texels = glyph_sheet_.add(picture.mask);
  if (!texels) {
    flush();
    glyph_sheet_.clear();
    glyphs_.clear();
    texels = glyph_sheet_.add(picture.mask);
  }
  return glyphs_[glyph] = {texels.value_or(Box()), picture.offset};
}

void Compositor::add_quad(const Batch::Style& style, const Transform& to_frame, const Box& box, const Box& texels) {
  const auto corner = [&](float u, float v) { return Batch::Vertex{to_frame(box.at(u, v)), texels.at(u, v)}; };
  const Batch::Vertex top_right = corner(1, 0), bottom_left = corner(0, 1);
  const auto triangles = {corner(0, 0), top_right, bottom_left, bottom_left, top_right, corner(1, 1)};
  batch_.vertices.insert(batch_.vertices.end(), triangles);
  if (batch_.draws.empty() || batch_.draws.back().style != style) batch_.draws.push_back({style, 0});
  batch_.draws.back().num_vertices += triangles.size();
}

void Compositor::flush() {
  shape_sheet_.upload(*backend_);
  glyph_sheet_.upload(*backend_);
  if (!batch_.draws.empty()) backend_->draw(batch_);
  batch_.vertices.clear();
  batch_.draws.clear();
  shape_sheet_.clear();
}

}  // namespace tvc::nvg
