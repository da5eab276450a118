// The code editor's layout, mouse and drawing.

#include <cmath>
#include <utility>

#include "core/ui/internal.h"
#include "core/ui/widgets/text_editor.h"

namespace tvc::imgui {
namespace {

constexpr float kBlinkPeriod = 1.1f, kBlinkVisible = 0.7f;

float width_of(ImWchar character) {
  return GImGui->Font->GetCharAdvance(character) * GImGui->FontSize / GImGui->Font->FontSize;
}

ImWchar character_at(std::string_view line, int byte) {
  unsigned code = 0;
  ImTextCharFromUtf8(&code, line.data() + byte, line.data() + byte + character_length(line, byte));
  return static_cast<ImWchar>(code);
}

void draw_blank(ImDrawList& list, char blank, ImVec2 left, float width, ImU32 color) {
  if (blank == ' ') {
    list.AddRectFilled(ImFloor(left + ImVec2(width / 2, 0)), ImFloor(left + ImVec2(width / 2 + 1, 1)), color);
  } else {
    list.AddLine(left + ImVec2(2, 0), left + ImVec2(width - 2, 0), color);
  }
}

}  // namespace

/// Where things are on the screen in this frame.
struct TextEditor::View {
  ImDrawList& list;
  ImRect area;    ///< The window without its scroll bars.
  ImVec2 origin;  ///< Of the first line's text.
  float margin;
  float line_height;
  int first_line, end_line;
  bool focused;

  float top_of(int line) const { return origin.y + line * line_height; }
  int line_at(float y) const { return static_cast<int>(std::floor(pixels((y - origin.y) / line_height))); }
};

float TextEditor::advance(std::string_view line, int byte, float x) const {
  if (line[byte] != '\t') return x + width_of(character_at(line, byte));
  const float tab = std::max(1.0f, options.tab_size * width_of(' '));
  return (std::floor((x + 0.5f) / tab) + 1) * tab;
}

float TextEditor::x_of(TextPlace place) const {
  const std::string& line = buffer_.line(place.line);
  float x = 0;
  for (int byte = 0; byte < place.byte; byte += character_length(line, byte)) x = advance(line, byte, x);
  return x;
}

TextPlace TextEditor::place_at(int line, float x) const {
  TextPlace place{std::clamp(line, 0, buffer_.line_count() - 1), 0};
  for (float left = 0; place < buffer_.line_end(place.line); place = buffer_.after(place)) {
    const float right = advance(buffer_.line(place.line), place.byte, left);
    if (x < (left + right) / 2) break;
    left = right;
  }
  return place;
}

TextEditor::View TextEditor::make_view() const {
  const ImGuiWindow& window = *GImGui->CurrentWindow;
  const float margin = std::ceil((std::to_string(buffer_.line_count()).size() + 2) * width_of('0'));
  View view{.list = *window.DrawList,
            .area = window.InnerRect,
            .origin = ImFloor(window.DC.CursorPos + ImVec2(margin + width_of(' '), 0)),
            .margin = margin,
            .line_height = std::ceil(GImGui->FontSize) + 2,
            .first_line = 0,
            .end_line = 0,
            .focused = ImGui::IsWindowFocused()};
  view.first_line = std::max(view.line_at(window.ClipRect.Min.y), 0);
  view.end_line = std::min(view.line_at(window.ClipRect.Max.y) + 1, buffer_.line_count());
  return view;
}

void TextEditor::handle_mouse(const View& view) {
  const ImGuiIO& io = ImGui::GetIO();
  const bool hovered = ImGui::IsWindowHovered() && view.area.Contains(io.MousePos);
  const bool clicked = hovered && io.MouseClicked[0];
  dragging_ &= io.MouseDown[0];
  if (hovered) ImGui::SetMouseCursor(ImGuiMouseCursor_TextInput);
  if (!clicked && !dragging_) return;

  const TextPlace place = place_at(view.line_at(io.MousePos.y), io.MousePos.x - view.origin.x);
  if (clicked && io.MousePos.x < view.area.Min.x + view.margin) {
    select({place.line, 0}, {place.line + 1, 0});
  } else if (clicked && io.MouseDoubleClicked[0]) {
    const TextPlace end = std::min(buffer_.word_after(place), buffer_.line_end(place.line));
    select(std::max(buffer_.word_before(end), TextPlace{place.line, 0}), end);
  } else {
    move_to(place, !clicked || io.KeyShift);
    dragging_ = true;
  }
}

void TextEditor::scroll_to_cursor(const View& view) {
  const float slack = 2 * width_of(' '), x = x_of(cursor_), y = cursor_.line * view.line_height;
  const ImVec2 room = view.area.GetSize() - ImVec2(view.margin + 2 * slack, view.line_height);
  const float left = std::min(std::max(ImGui::GetScrollX(), x - room.x), x - slack);
  const float top = std::min(std::max(ImGui::GetScrollY(), y - room.y), y);
  if (left != ImGui::GetScrollX()) ImGui::SetScrollX(std::max(left, 0.0f));
  if (top != ImGui::GetScrollY()) ImGui::SetScrollY(top);
  widest_ = std::max(widest_, x);
}

void TextEditor::colorize_line(int line) {
  if (!language_ || !options.colorizer) return inks_.assign(buffer_.line(line).size(), kInkDefault);
  open_blocks_.resize(std::min(open_blocks_.size(), buffer_.take_untouched_lines() + 1));
  for (int known = open_blocks_.size() - 1; known < line; ++known) {
    open_blocks_.push_back(colorize(*language_, buffer_.line(known), open_blocks_.back(), inks_));
  }
  colorize(*language_, buffer_.line(line), open_blocks_[line], inks_);
}

void TextEditor::draw_marks(const View& view, int line) const {
  const float top = view.top_of(line), bottom = top + view.line_height;
  const auto ink = [this](Ink entry) { return ImGui::GetColorU32(palette[entry]); };
  const TextPlace start = selection_start(), end = selection_end();
  if (start != end && line >= start.line && line <= end.line) {
    const float left = line == start.line ? x_of(start) : 0;
    const float right = line == end.line ? x_of(end) : x_of(buffer_.line_end(line)) + width_of(' ');
    view.list.AddRectFilled({view.origin.x + left, top}, {view.origin.x + right, bottom}, ink(kInkSelection));
  }
  if (line != cursor_.line) return;
  if (start == end) {
    const ImVec2 low(view.area.Min.x, top), high(view.area.Max.x, bottom);
    view.list.AddRectFilled(low, high, ink(view.focused ? kInkCurrentLineFill : kInkCurrentLineFillInactive));
    view.list.AddRect(low, high, ink(kInkCurrentLineEdge));
  }
  if (view.focused && blink_time_ < kBlinkVisible) {
    const float x = std::floor(view.origin.x + x_of(cursor_));
    view.list.AddRectFilled({x - 1, top}, {x + 1, bottom}, ink(kInkCursor));
  }
}

void TextEditor::draw_line(const View& view, int line) {
  draw_marks(view, line);
  colorize_line(line);
  const std::string& text = buffer_.line(line);
  const ImRect& clip = GImGui->CurrentWindow->ClipRect;
  float x = 0;
  for (int byte = 0; byte < std::ssize(text); byte += character_length(text, byte)) {
    const ImVec2 at(view.origin.x + x, view.top_of(line) + 1);
    x = advance(text, byte, x);
    const float width = view.origin.x + x - at.x;
    if (at.x + width < clip.Min.x || at.x > clip.Max.x) continue;
    if (text[byte] != ' ' && text[byte] != '\t') {
      const ImU32 color = ImGui::GetColorU32(palette[inks_[byte]]);
      GImGui->Font->RenderChar(&view.list, GImGui->FontSize, at, color, character_at(text, byte));
    } else if (options.whitespaces) {
      const ImU32 color = ImGui::GetColorU32(palette[kInkLineNumber]);
      draw_blank(view.list, text[byte], at + ImVec2(0, GImGui->FontSize / 2), width, color);
    }
  }
  widest_ = std::max(widest_, x);
}

void TextEditor::draw_margin(const View& view) const {
  const float right = view.area.Min.x + view.margin;
  view.list.AddRectFilled(view.area.Min, {right, view.area.Max.y}, ImGui::GetColorU32(palette[kInkMargin]));
  for (int line = view.first_line; line < view.end_line; ++line) {
    const std::string number = std::to_string(line + 1);
    const ImVec2 at(right - (number.size() + 1) * width_of('0'), view.top_of(line) + 1);
    view.list.AddText(at, ImGui::GetColorU32(palette[kInkLineNumber]), number.c_str());
  }
}

void TextEditor::render(const char* id, ImVec2 size, bool border) {
  changed_ = changed_between_frames_;
  ImGui::PushStyleColor(ImGuiCol_ChildBg, palette[kInkBackground]);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2());
  // By identity, so that a scrolling table of the same label does not take this bordered window for its own.
  const bool visible =
      ImGui::BeginChild(ImGui::GetID(id), size, border,
                        ImGuiWindowFlags_HorizontalScrollbar | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoNav);
  ImGui::PopStyleVar();
  ImGui::PopStyleColor();
  if (visible) {
    const View before = make_view();
    const bool enabled = !(GImGui->CurrentItemFlags & ImGuiItemFlags_Disabled);
    if (enabled && options.mouse) handle_mouse(before);
    if (enabled && options.keyboard && before.focused) {
      ImGui::CaptureKeyboardFromApp();
      GImGui->WantTextInputNextFrame = true;
      type_characters();
      handle_editing_keys();
      handle_moving_keys(std::max(1, before.end_line - before.first_line - 2));
    }

    const View view = make_view();
    if (std::exchange(cursor_moved_, false)) scroll_to_cursor(view);
    for (int line = view.first_line; line < view.end_line; ++line) draw_line(view, line);
    draw_margin(view);
    ImGui::Dummy({view.margin + widest_ + 4 * width_of(' '), buffer_.line_count() * view.line_height});
    blink_time_ = std::fmod(blink_time_ + ImGui::GetIO().DeltaTime, kBlinkPeriod);
  }
  ImGui::EndChild();
  changed_between_frames_ = false;
}

}  // namespace tvc::imgui
