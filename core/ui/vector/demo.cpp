#include "core/ui/vector/demo.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "core/runtime/colour.h"
#include "core/ui/vector/widgets.h"

namespace tvc {
namespace {

using namespace nvg;

constexpr vec4 kWhite{1, 1, 1, 1}, kInk = rgba8(24, 26, 32, 255);
constexpr vec4 kAccent = rgba8(64, 190, 200, 255), kHighlight = rgba8(255, 180, 60, 255);
constexpr Cap kCaps[] = {Cap::kButt, Cap::kRound, Cap::kSquare};
constexpr Join kJoins[] = {Join::kMitre, Join::kRound, Join::kBevel};

constexpr char kParagraph[] =
    "This is longer chunk of text.\n  \n  Would have used lorem ipsum but she    was busy jumping over the lazy dog "
    "with the fox and all the men who came to the aid of the party.";
constexpr char kHint[] = "Hover your mouse over the text to see calculated caret position.";

constexpr vec4 faded(const vec4& color, float alpha) { return {color.get_vec3(), alpha}; }

vec4 hue_at(float angle) {
  const float turns = angle / (2 * kPi);
  return utils::hsv2rgb({bounded(360 * (turns - std::floor(turns)), 0, 360), 1, 1});
}

Path& begin_lines(Canvas& canvas, std::initializer_list<vec2> points) {
  Path& path = canvas.begin_path();
  for (vec2 point : points) path.line_to(point);
  return path;
}

/// Breaks text at line ends, and between words where it would be wider than `width`.
std::vector<std::string_view> break_lines(const Canvas& canvas, std::string_view text, float width) {
  std::vector<std::string_view> lines;
  while (true) {
    text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
    if (text.empty()) return lines;
    const auto word_end = [&](size_t from) { return std::min(text.find_first_of(" \n", from), text.size()); };
    size_t end = word_end(0);
    while (end < text.size() && text[end] == ' ' && canvas.set_text(text.substr(0, word_end(end + 1))).width <= width) {
      end = word_end(end + 1);
    }
    lines.push_back(text.substr(0, end));
    text.remove_prefix(std::min(end + 1, text.size()));
  }
}

/// The gap between two characters that is nearest to `x`.
float caret_near(const TextLine& line, float x) {
  float caret = line.width;
  for (const TextLine::Item& item : line.items) {
    if (std::abs(item.x - x) < std::abs(caret - x)) caret = item.x;
  }
  return caret;
}

/// Draws broken text from the top of `box` and returns where it ends.
float draw_text_block(Canvas& canvas, const Box& box, std::string_view text, const vec4& color, vec2 mouse) {
  Box row{box.x, box.y, box.width, canvas.text_bounds({}, "").height * canvas.state().text.line_height};
  for (std::string_view line : break_lines(canvas, text, box.width)) {
    if (row.contains(mouse)) {
      canvas.begin_path().rect(row);
      canvas.fill(faded(kWhite, 0.15f));
      canvas.begin_path().rect({row.x + caret_near(canvas.set_text(line), mouse.x - row.x), row.y, 1, row.height});
      canvas.fill(kHighlight);
    }
    canvas.text(row.at(0, 0.5f), line, color);
    row.y += row.height;
  }
  return row.y;
}

/// `opening` is 0 for a shut eye and 1 for an open one.
void draw_eye(Canvas& canvas, vec2 centre, vec2 radii, vec2 mouse, float opening) {
  canvas.begin_path().ellipse(centre + vec2(0, radii.y / 12), radii);
  canvas.fill(faded(kInk, 0.4f));
  canvas.begin_path().ellipse(centre, radii);
  canvas.fill(Paint::linear(centre, centre + vec2(0, radii.y), kWhite, rgba8(176, 184, 200, 255)));

  const float iris = 0.5f * std::min(radii.x, radii.y);
  const vec2 gaze = (mouse - centre) * (0.9f / std::max(length(mouse - centre), 4 * iris));
  const vec2 pupil = centre + vec2(gaze.x * (radii.x - iris), gaze.y * (radii.y - iris));
  canvas.begin_path().ellipse(pupil, {iris, iris * opening});
  canvas.fill(Paint::radial(pupil, 0.5f * iris, 0.65f * iris, kInk, kAccent));
  canvas.begin_path().circle(pupil - vec2(iris, iris * opening) * 0.35f, 0.22f * iris * opening);
  canvas.fill(faded(kWhite, 0.85f));
}

void draw_hue_ring(Canvas& canvas, float inner, float outer) {
  constexpr int kSectors = 12;
  constexpr float kSweep = 2 * kPi / kSectors;
  const float overlap = 1 / outer, middle = (inner + outer) / 2;  // A pixel, which hides the seams.
  for (int i = 0; i < kSectors; ++i) {
    const float start = i * kSweep, end = start + kSweep;
    Path& path = canvas.begin_path();
    path.arc({}, {outer, outer}, start - overlap, kSweep + 2 * overlap);
    path.arc({}, {inner, inner}, end + overlap, -kSweep - 2 * overlap);
    canvas.fill(Paint::linear(direction(start) * middle, direction(end) * middle, hue_at(start), hue_at(end)));
  }
}

void draw_widget_window(Canvas& canvas) {
  NVG_drawWindow(canvas, "Widgets `n Stuff", {50, 50, 300, 400});
  NVG_drawSearchBox(canvas, "Search", {60, 95, 280, 25});
  NVG_drawDropDown(canvas, "Effects", {60, 135, 280, 28});
  NVG_drawLabel(canvas, "Login", {60, 180, 280, 20});
  NVG_drawEditBox(canvas, "Email", {60, 205, 280, 28});
  NVG_drawEditBox(canvas, "Password", {60, 240, 280, 28});
  NVG_drawCheckBox(canvas, "Remember me", {60, 278, 140, 28}, true);
  NVG_drawButton(canvas, kIconLogin, "Sign in", {198, 278, 140, 28}, rgba8(0, 96, 128, 255));
  NVG_drawLabel(canvas, "Diameter", {60, 323, 280, 20});
  NVG_drawEditBoxNum(canvas, "123.00", "px", {240, 348, 100, 28});
  NVG_drawSlider(canvas, 0.4f, {60, 348, 170, 28});
  NVG_drawButton(canvas, kIconTrash, "Delete", {60, 403, 160, 28}, rgba8(128, 16, 8, 255));
  NVG_drawButton(canvas, kNoIcon, "Cancel", {230, 403, 110, 28}, {0, 0, 0, 0});
}

}  // namespace

void NVG_drawGraph(Canvas& canvas, const Box& box, float time) {
  constexpr int kSpans = 7;
  const SavedState saved(canvas);
  const auto sample = [&](int i) {
    const float level = 0.2f * std::sin(time + 1.9f * i) + 0.12f * std::sin(0.6f * time - 0.8f * i);
    return box.at(static_cast<float>(i) / kSpans, 0.4f + level);
  };
  const vec2 handle(box.width / kSpans / 2, 0);
  const auto begin_curve = [&]() -> Path& {
    Path& path = begin_lines(canvas, {sample(0)});
    for (int i = 1; i <= kSpans; ++i) path.bezier_to(sample(i - 1) + handle, sample(i) - handle, sample(i));
    return path;
  };

  Path& area = begin_curve();
  area.line_to(box.at(1, 1));
  area.line_to(box.at(0, 1));
  canvas.fill(Paint::linear(box.at(0, 0), box.at(0, 1), faded(kAccent, 0.35f), faded(kAccent, 0)));
  begin_curve();
  canvas.stroke(kAccent, {2.5f});

  Path& dots = canvas.begin_path();
  for (int i = 0; i <= kSpans; ++i) dots.circle(sample(i), 4);
  canvas.fill(kWhite);
  canvas.stroke(kAccent, {2});
}

void NVG_drawEyes(Canvas& canvas, const Box& box, vec2 mouse, float time) {
  constexpr float kBlinkPeriod = 4, kShuttingTime = 0.12f;
  const SavedState saved(canvas);
  const float from_blink = std::abs(std::remainder(time - kBlinkPeriod / 2, kBlinkPeriod));
  const vec2 radii(0.235f * box.width, 0.5f * box.height);
  for (vec2 centre : {vec2(box.x + radii.x, box.centre().y), vec2(box.right() - radii.x, box.centre().y)}) {
    draw_eye(canvas, centre, radii, mouse, bounded(from_blink / kShuttingTime, 0.08f, 1));
  }
}

void NVG_drawParagraph(Canvas& canvas, const Box& box, vec2 mouse) {
  const SavedState saved(canvas);
  canvas.state().text = {.size = 15, .align = kAlignLeft | kAlignMiddle, .line_height = 1.1f};
  const float end = draw_text_block(canvas, box, kParagraph, kWhite, mouse);
  canvas.state().text.size = 12;
  draw_text_block(canvas, {box.x, end + 16, box.width}, kHint, kHighlight, mouse);
}

void NVG_drawColorwheel(Canvas& canvas, const Box& box, float time) {
  const SavedState saved(canvas);
  const float outer = 0.48f * std::min(box.width, box.height), inner = 0.82f * outer, angle = 0.4f * time;
  canvas.transform(Transform::translation(box.centre()));
  draw_hue_ring(canvas, inner, outer);

  canvas.transform(Transform::rotation(angle));
  canvas.begin_path().circle({(inner + outer) / 2, 0}, 0.4f * (outer - inner));
  canvas.stroke(kWhite, {2});

  // The shades of the chosen hue, between it, white and black.
  const vec2 pure(0.94f * inner, 0), light = direction(2 * kPi / 3) * pure.x, dark(light.x, -light.y);
  begin_lines(canvas, {pure, light, dark}).close();
  canvas.fill(Paint::linear(pure, light, hue_at(angle), kWhite));
  canvas.fill(Paint::linear((pure + light) * 0.5f, dark, {0, 0, 0, 0}, {0, 0, 0, 1}));
}

void NVG_drawLines(Canvas& canvas, const Box& box, float time) {
  const float cell_width = box.width / (std::size(kCaps) * std::size(kJoins)), sway = 0.12f * std::sin(time);
  Box cell{box.x, box.y, cell_width, box.height};
  for (Cap cap : kCaps) {
    for (Join join : kJoins) {
      begin_lines(canvas,
                  {cell.at(0.15f, 0.6f), cell.at(0.4f + sway, 0.1f), cell.at(0.6f, 0.6f), cell.at(0.85f, 0.3f)});
      canvas.stroke(faded(kWhite, 0.3f), {cell_width / 6, cap, join});
      canvas.stroke(kHighlight, {});
      cell.x += cell_width;
    }
  }
}

void NVG_drawWidths(Canvas& canvas, vec2 position, float width) {
  for (int i = 0; i < 16; ++i) {
    const vec2 start = position + vec2(0, 14 * i);
    begin_lines(canvas, {start, start + vec2(width, width / 4)});
    canvas.stroke(kWhite, {0.2f * (i + 1)});
  }
}

void NVG_drawCaps(Canvas& canvas, vec2 position, float width) {
  for (Cap cap : kCaps) {
    begin_lines(canvas, {position, position + vec2(width, 0)});
    canvas.stroke(kWhite, {10, cap});
    canvas.stroke(kInk, {2});
    position.y += 16;
  }
}

void NVG_drawScissor(Canvas& canvas, vec2 position, float time) {
  const SavedState saved(canvas);
  const vec2 corner = canvas.state().transform(position);
  canvas.transform(Transform::translation(position) * Transform::rotation(time));
  canvas.begin_path().rounded_rect({-30, -20, 60, 40}, 6);
  canvas.fill(faded(kHighlight, 0.25f));
  canvas.state().scissor = Box{corner.x, corner.y, 40, 40};
  canvas.fill(kHighlight);
}

void nvg::draw_demo_screen(Canvas& canvas, int width, int height, vec2 mouse, float time) {
  const float w = width, h = height;
  canvas.begin_frame(width, height, 1);
  NVG_drawEyes(canvas, {w - 250, 50, 150, 100}, mouse, time);
  NVG_drawGraph(canvas, {0, h / 2, w, h / 2}, time);
  NVG_drawParagraph(canvas, {w - 450, 50, 150, 100}, mouse);
  NVG_drawColorwheel(canvas, {w - 300, h - 300, 250, 250}, time);
  NVG_drawLines(canvas, {120, h - 50, 600, 50}, time);
  NVG_drawWidths(canvas, {10, 50}, 30);
  NVG_drawCaps(canvas, {10, 300}, 30);
  draw_widget_window(canvas);
  canvas.end_frame();
}

}  // namespace tvc
