#include "core/ui/vector/canvas.h"

#include <algorithm>

#include "core/runtime/log.h"

namespace tvc::nvg {
namespace {

constexpr std::size_t kMaxSavedStates = 256;
constexpr std::size_t kMaxRecordedBytes = 128 << 20;
constexpr float kMaxPenWidth = 1e5f;
constexpr float kMaxPixelRatio = 16;
/// In pixels. Larger text is magnified from this size.
constexpr float kMaxGlyphSize = 400;
constexpr float kMaxGlyphBlur = 20;

int in_subpixels(float pixels) { return static_cast<int>(pixels * Glyph::kSubpixels + 0.5f); }

/// Moves a glyph onto the pixel grid, where it is sharp, and lets its picture make up for the move along the line.
void snap_to_pixels(PlacedGlyph& placed, float pixel_ratio) {
  const vec2 pixel = placed.to_frame.origin * pixel_ratio;
  const float x = std::round(pixel.x * Glyph::kSubpixels) / Glyph::kSubpixels;
  placed.glyph.shift = in_subpixels(bounded(x - std::floor(x), 0, 1));
  placed.to_frame = Transform::scaling({1 / pixel_ratio, 1 / pixel_ratio}) *
                    Transform::translation({std::floor(x), std::round(pixel.y)});
}

}  // namespace

Canvas::Canvas(std::unique_ptr<Backend> backend, bool antialias)
    : compositor_(std::move(backend), antialias), antialias_(antialias) {}

void Canvas::begin_frame(int width, int height, float pixel_ratio) {
  state_ = {};
  saved_.clear();
  saves_refused_ = 0;
  path_.clear();
  layers_.clear();
  recorded_bytes_ = 0;
  pixel_ratio_ = pixel_ratio > 0 ? bounded(pixel_ratio, 1 / kMaxPixelRatio, kMaxPixelRatio) : 1;
  frame_.reset();
  if (width > 0 && height > 0) frame_ = Box(0, 0, width, height);
}

void Canvas::end_frame() {
  if (frame_) compositor_.draw(layers_, {frame_->width, frame_->height});
  frame_.reset();
  layers_.clear();
}

void Canvas::save() {
  if (saved_.size() < kMaxSavedStates) {
    saved_.push_back(state_);
  } else {
    ++saves_refused_;
  }
}

void Canvas::restore() {
  if (saves_refused_ > 0) {
    --saves_refused_;
  } else if (!saved_.empty()) {
    state_ = std::move(saved_.back());
    saved_.pop_back();
  }
}

Path& Canvas::begin_path() {
  path_.clear();
  return path_;
}

void Canvas::fill(const Paint& paint) {
  state_.fill = paint;
  state_.fill.to_gradient = paint.to_gradient * state_.transform.inverse();
  Edges edges;
  for (const Contour& contour : path_.contours()) outline_fill(contour, edges);
  record(state_.fill, std::move(edges), {});
}

void Canvas::stroke(const vec4& color, Pen pen) {
  pen.width *= state_.transform.magnification();
  if (!(pen.width > 0)) return;
  // Without anti-aliasing a line that is thinner than a pixel would break up.
  pen.width = bounded(pen.width, antialias_ ? 0 : 1 / pixel_ratio_, kMaxPenWidth);
  Edges edges;
  for (const Contour& contour : path_.contours()) outline_stroke(contour, pen, edges);
  record(Paint::solid(color), std::move(edges), {});
}

void Canvas::record(const Paint& paint, Edges edges, std::vector<PlacedGlyph> glyphs) {
  if (!frame_ || recorded_bytes_ > kMaxRecordedBytes || (edges.empty() && glyphs.empty())) return;
  recorded_bytes_ += sizeof(Layer) + edges.size() * sizeof(Edge) + glyphs.size() * sizeof(PlacedGlyph);
  if (recorded_bytes_ > kMaxRecordedBytes) return tracef_error("NanoVG - the frame is full, the rest is not drawn");
  layers_.push_back({paint, state_.scissor.value_or(*frame_), std::move(edges), std::move(glyphs)});
}

bool Canvas::add_face(const std::string& name, Bytes file, std::string_view source) {
  std::unique_ptr<Face> face = Face::from(std::move(file), source);
  if (!face) return false;
  names_[name] = faces_.emplace_back(std::move(face)).get();
  return true;
}

const Face& Canvas::face() const {
  if (const auto found = names_.find(state_.text.face); found != names_.end()) return *found->second;
  return state_.text.face == kBoldFace ? Face::bold() : Face::regular();
}

TextLine Canvas::set_text(std::string_view text) const {
  return face().set(text, state_.text.size, state_.text.letter_spacing);
}

Box Canvas::align(vec2 position, const TextLine& line) const {
  const int bits = state_.text.align;
  const float ascent = face().ascent(state_.text.size), height = ascent + face().descent(state_.text.size);
  const float left = bits & kAlignLeft ? 0 : bits & kAlignCentre ? line.width / 2 : bits & kAlignRight ? line.width : 0;
  const float above = bits & kAlignTop ? 0 : bits & kAlignMiddle ? height / 2 : bits & kAlignBottom ? height : ascent;
  return {position.x - left, position.y - above, line.width, height};
}

void Canvas::text(vec2 position, std::string_view text) {
  const TextStyle& style = state_.text;
  const Transform& transform = state_.transform;
  const float pixel_size = style.size * transform.magnification() * pixel_ratio_;
  const int size = in_subpixels(bounded(pixel_size, 0, kMaxGlyphSize));
  if (!frame_ || size == 0) return;
  const float units_per_texel = style.size * Glyph::kSubpixels / size;
  const int blur = in_subpixels(bounded(style.blur / units_per_texel, 0, kMaxGlyphBlur));
  const bool upright = transform.x.x > 0 && transform.x.y == 0 && transform.y == vec2(0, transform.x.x);

  const Face& font = face();
  const TextLine line = set_text(text);
  const Box box = align(position, line);
  const Box near_frame = frame_->grown(2 * pixel_size / pixel_ratio_ + 2 * kMaxGlyphBlur);
  std::vector<PlacedGlyph> glyphs;
  for (const auto& [index, x] : line.items) {
    const vec2 pen(box.x + x, box.y + font.ascent(style.size));
    if (!near_frame.contains(transform(pen))) continue;
    glyphs.push_back(
        {{&font, index, size, 0, blur}, transform * Transform{{units_per_texel, 0}, {0, units_per_texel}, pen}});
    if (upright && pixel_size <= kMaxGlyphSize) snap_to_pixels(glyphs.back(), pixel_ratio_);
  }
  record(state_.fill, {}, std::move(glyphs));
}

void Canvas::text(vec2 position, std::string_view text, const vec4& color) {
  state_.fill = Paint::solid(color);
  this->text(position, text);
}

}  // namespace tvc::nvg
