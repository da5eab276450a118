#include "core/ui/vector/widgets.h"

#include <algorithm>
#include <vector>

#include "core/runtime/text.h"

namespace tvc {
namespace {

using namespace nvg;

constexpr float kTextSize = 15;
constexpr float kIconSize = 14;
constexpr float kPadding = 9;
constexpr float kCornerRadius = 5;

constexpr vec4 white(float alpha) { return rgba8(255, 255, 255, alpha); }
constexpr vec4 black(float alpha) { return rgba8(0, 0, 0, alpha); }
constexpr vec4 kTextColor = white(160), kLabelColor = white(128), kHintColor = white(80);

vec4 color_or(const float* color, const vec4& fallback) { return color ? vec4(color) : fallback; }

/// Lines in the square from -1 to 1.
struct IconDrawing {
  Icon icon;
  std::vector<std::vector<vec2>> lines;
  float ring_radius = 0;  ///< Of a ring in the top left corner.
};

const IconDrawing* find_drawing(int icon) {
  static const IconDrawing kDrawings[] = {
      {kIconCheck, {{{-0.7f, 0.05f}, {-0.2f, 0.55f}, {0.7f, -0.55f}}}},
      {kIconClear, {{{-0.5f, -0.5f}, {0.5f, 0.5f}}, {{0.5f, -0.5f}, {-0.5f, 0.5f}}}},
      {kIconTrash,
       {{{-0.8f, -0.55f}, {0.8f, -0.55f}},
        {{-0.2f, -0.9f}, {0.2f, -0.9f}},
        {{-0.6f, -0.5f}, {-0.45f, 0.9f}, {0.45f, 0.9f}, {0.6f, -0.5f}}}},
      {kIconLogin,
       {{{-0.9f, 0}, {0.3f, 0}},
        {{-0.1f, -0.4f}, {0.3f, 0}, {-0.1f, 0.4f}},
        {{0.2f, -0.85f}, {0.85f, -0.85f}, {0.85f, 0.85f}, {0.2f, 0.85f}}}},
      {kIconArrow, {{{-0.6f, -0.3f}, {0, 0.3f}, {0.6f, -0.3f}}}},
      {kIconSearch, {{{0.25f, 0.25f}, {0.8f, 0.8f}}}, 0.6f},
  };
  const auto found = std::ranges::find(kDrawings, icon, &IconDrawing::icon);
  return found == std::end(kDrawings) ? nullptr : found;
}

/// Draws text that is centred on `position` vertically, and returns its width.
float caption(Canvas& canvas, const char* face, Align align, vec2 position, std::string_view text, const vec4& color) {
  canvas.state().text = {.face = face, .size = kTextSize, .align = align | kAlignMiddle};
  canvas.text(position, text, color);
  return canvas.set_text(text).width;
}

void draw_icon(Canvas& canvas, int icon, vec2 centre, const vec4& color) {
  const SavedState saved(canvas);
  const IconDrawing* drawing = find_drawing(icon);
  if (!drawing || canvas.has_face(kIconFace)) {
    caption(canvas, kIconFace, kAlignCentre, centre, utils::wide_to_utf8(std::wstring(1, icon)), color);
    return;
  }
  canvas.transform({{kIconSize / 2, 0}, {0, kIconSize / 2}, centre});
  Path& path = canvas.begin_path();
  for (const std::vector<vec2>& line : drawing->lines) {
    path.move_to(line.front());
    for (vec2 point : line) path.line_to(point);
  }
  if (drawing->ring_radius > 0) path.circle({-0.2f, -0.2f}, drawing->ring_radius);
  canvas.stroke(color, {0.26f, Cap::kRound, Join::kRound});
}

/// The point halfway up the box, that far from its left or right side.
vec2 from_left(const Box& box, float distance) { return {box.x + distance, box.centre().y}; }
vec2 from_right(const Box& box, float distance) { return {box.right() - distance, box.centre().y}; }

Paint shading(const Box& box, float alpha) {
  return Paint::linear(box.at(0, 0), box.at(0, 1), white(alpha), black(alpha));
}

void draw_rim(Canvas& canvas, const Box& box, float radius) {
  canvas.begin_path().rounded_rect(box.grown(-0.5f), radius);
  canvas.stroke(black(72), {});
}

void draw_raised(Canvas& canvas, const Box& box, const vec4& color) {
  canvas.begin_path().rounded_rect(box.grown(-1), kCornerRadius - 1);
  if (!isBlack(color)) canvas.fill(color);
  canvas.fill(shading(box, isBlack(color) ? 16 : 32));
  draw_rim(canvas, box, kCornerRadius);
}

void draw_sunken(Canvas& canvas, const Box& box, float radius) {
  canvas.begin_path().rounded_rect(box, radius);
  canvas.fill(Paint::box(box.moved(0, 1.5f), radius, 6, black(56), black(140)));
}

/// Falls around the box and not under it, since that may be translucent.
void draw_shadow(Canvas& canvas, const Box& box, float radius, float reach) {
  Path& path = canvas.begin_path();
  path.rect(box.grown(reach));
  path.rounded_rect(box, radius);
  path.set_hole(true);
  canvas.fill(Paint::box(box.moved(0, reach / 4), radius + reach / 4, reach, black(150), black(0)));
}

}  // namespace

void NVG_drawLabel(Canvas& canvas, std::string_view text, const Box& box, const float* color) {
  const SavedState saved(canvas);
  caption(canvas, kBodyFace, kAlignLeft, from_left(box, 0), text, color_or(color, kLabelColor));
}

void NVG_drawButton(Canvas& canvas, int icon, std::string_view text, const Box& box, const vec4& color) {
  const SavedState saved(canvas);
  draw_raised(canvas, box, color);
  const float icon_room = icon == kNoIcon ? 0 : kIconSize + kPadding;
  const vec2 centre = box.centre() + vec2(icon_room / 2, 0);
  caption(canvas, kBoldFace, kAlignCentre, centre + vec2(0, 1), text, black(110));
  const float width = caption(canvas, kBoldFace, kAlignCentre, centre, text, white(210));
  if (icon != kNoIcon) draw_icon(canvas, icon, centre - vec2((width + kIconSize) / 2 + kPadding, 0), kTextColor);
}

void NVG_drawCheckBox(Canvas& canvas, std::string_view text, const Box& box, bool ticked, const float* text_color,
                      const float* mark_color) {
  constexpr float kSide = 20;
  const SavedState saved(canvas);
  const Box square{box.x, box.centre().y - kSide / 2, kSide, kSide};
  draw_sunken(canvas, square, kCornerRadius);
  if (ticked) draw_icon(canvas, kIconCheck, square.centre(), color_or(mark_color, kLabelColor));
  caption(canvas, kBodyFace, kAlignLeft, from_left(box, kSide + kPadding), text, color_or(text_color, kTextColor));
}

void NVG_drawSlider(Canvas& canvas, float position, const Box& box, const float* knob_color) {
  constexpr float kTrackRadius = 2.5f;
  const SavedState saved(canvas);
  draw_sunken(canvas, {box.x, box.centre().y - kTrackRadius, box.width, 2 * kTrackRadius}, kTrackRadius);

  const vec2 centre = box.at(bounded(position, 0, 1), 0.5f);
  const float radius = 0.28f * box.height;
  const Box knob = Box{centre.x, centre.y}.grown(radius);
  draw_shadow(canvas, knob, radius, radius / 2);
  canvas.begin_path().circle(centre, radius);
  canvas.fill(color_or(knob_color, rgba8(88, 92, 100, 255)));
  if (!knob_color) canvas.fill(shading(knob, 72));
  draw_rim(canvas, knob, radius);
}

void NVG_drawWindow(Canvas& canvas, std::string_view title, const Box& box, const float* background,
                    const float* title_color) {
  constexpr float kHeaderHeight = 32, kShadowReach = 16;
  const SavedState saved(canvas);
  draw_shadow(canvas, box, kCornerRadius, kShadowReach);
  canvas.begin_path().rounded_rect(box, kCornerRadius);
  canvas.fill(color_or(background, rgba8(28, 30, 34, 192)));

  const Box header{box.x, box.y, box.width, std::min(kHeaderHeight, box.height)};
  canvas.begin_path().rounded_rect(header, kCornerRadius);
  canvas.fill(Paint::linear(header.at(0, 0), header.at(0, 1), white(28), white(0)));
  canvas.begin_path().rect({header.x, header.bottom() - 1, header.width, 1});
  canvas.fill(black(72));
  caption(canvas, kBoldFace, kAlignCentre, header.centre(), title, color_or(title_color, rgba8(220, 220, 220, 160)));
}

void NVG_drawSearchBox(Canvas& canvas, std::string_view text, const Box& box) {
  const SavedState saved(canvas);
  draw_sunken(canvas, box, box.height / 2);
  draw_icon(canvas, kIconSearch, from_left(box, kPadding + kIconSize / 2), kHintColor);
  caption(canvas, kBodyFace, kAlignLeft, from_left(box, 2 * kPadding + kIconSize), text, kHintColor);
  draw_icon(canvas, kIconClear, from_right(box, kPadding + kIconSize / 2), kHintColor);
}

void NVG_drawDropDown(Canvas& canvas, std::string_view text, const Box& box) {
  const SavedState saved(canvas);
  draw_raised(canvas, box, black(0));
  caption(canvas, kBodyFace, kAlignLeft, from_left(box, kPadding), text, kTextColor);
  draw_icon(canvas, kIconArrow, from_right(box, kPadding + kIconSize / 2), kLabelColor);
}

void NVG_drawEditBoxBase(Canvas& canvas, const Box& box) {
  const SavedState saved(canvas);
  canvas.begin_path().rounded_rect(box.grown(-1), kCornerRadius - 1);
  canvas.fill(Paint::box(box.moved(0, 2), kCornerRadius, 6, white(24), black(40)));
  draw_rim(canvas, box, kCornerRadius);
}

void NVG_drawEditBox(Canvas& canvas, std::string_view text, const Box& box) {
  const SavedState saved(canvas);
  NVG_drawEditBoxBase(canvas, box);
  caption(canvas, kBodyFace, kAlignLeft, from_left(box, kPadding), text, kHintColor);
}

void NVG_drawEditBoxNum(Canvas& canvas, std::string_view text, std::string_view unit, const Box& box) {
  const SavedState saved(canvas);
  NVG_drawEditBoxBase(canvas, box);
  const float unit_width = caption(canvas, kBodyFace, kAlignRight, from_right(box, kPadding), unit, kHintColor);
  caption(canvas, kBodyFace, kAlignRight, from_right(box, 1.5f * kPadding + unit_width), text, kTextColor);
}

}  // namespace tvc
