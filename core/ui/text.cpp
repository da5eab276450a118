#include "core/ui/text.h"

#include <cstring>
#include <functional>

#include "core/runtime/desktop.h"
#include "core/runtime/text.h"
#include "core/ui/internal.h"
#include "core/ui/style.h"

namespace tvc::imgui {
namespace {

/// `end` if it points into `text`, else null.
const char* end_within(const char* text, const char* end) {
  const std::less_equal<const char*> in_order;
  return in_order(text, end) && in_order(end, text + std::strlen(text)) ? end : nullptr;
}

void underline_item(const ImVec4& color) {
  const ImVec2 corner = ImGui::GetItemRectMax();
  ImGui::GetWindowDrawList()->AddLine({ImGui::GetItemRectMin().x, corner.y}, corner, ImColor(color));
}

void colored_text(const char* text, const ImVec4& color) {
  ImGui::PushStyleColor(ImGuiCol_Text, color);
  ImGui::TextUnformatted(text);
  ImGui::PopStyleColor();
}

void (*g_publish)(const char*) = nullptr;

const char* read_clipboard(void*) {
  static std::string text;
  const std::string own = utils::clipboard_get_data();
  text = g_publish || own.empty() ? utils::clipboard_get_text_v2().value_or(own) : own;
  return text.empty() ? nullptr : text.c_str();
}

void write_clipboard(void*, const char* text) {
  utils::clipboard_set_data(text);
  if (g_publish) g_publish(text);
}

}  // namespace

void text(const char* text) {
  if (text && in_frame()) ImGui::TextUnformatted(text);
}

void text_rgba(const char* text, float r, float g, float b, float a) {
  if (text && in_frame()) colored_text(text, unit_color(r, g, b, a));
}

void text_wrapped(const char* text) {
  if (!text || !in_frame()) return;
  ImGui::PushTextWrapPos();
  ImGui::TextUnformatted(text);
  ImGui::PopTextWrapPos();
}

void text_unformatted(const char* text, const char* text_end) {
  if (text && in_frame()) ImGui::TextUnformatted(text, end_within(text, text_end));
}

void set_tooltip(const char* text) {
  if (can_draw(text)) ImGui::SetTooltip("%s", text);
}

int url(const char* text, const char* address, const char* tooltip) {
  if (!can_draw(text)) return 0;
  const ImVec4 color = style_color(kColorButtonHovered);
  ImGui::PushTextWrapPos(-1);
  colored_text(text, color);
  ImGui::PopTextWrapPos();
  if (!ImGui::IsItemHovered()) return 0;

  const bool clicked = ImGui::IsMouseClicked(ImGuiMouseButton_Left);
  if (clicked) utils::open_url(address);
  underline_item(color);
  if (!utils::is_empty(tooltip)) set_tooltip(tooltip);
  return clicked;
}

bool text_link(const char* label) {
  if (!can_draw(label) || ImGui::GetCurrentWindow()->SkipItems) return false;
  const ImGuiWindow& window = *GImGui->CurrentWindow;
  const ImVec2 corner = window.DC.CursorPos + ImVec2(0, window.DC.CurrLineTextBaseOffset);
  const ImRect box(corner, corner + ImGui::CalcTextSize(label, nullptr, true));
  const ImGuiID id = ImGui::GetID(id_of(label));
  ImGui::ItemSize(box, 0);
  if (!ImGui::ItemAdd(box, id)) return false;

  bool hovered = false;
  const bool clicked = ImGui::ButtonBehavior(box, id, &hovered, nullptr);
  const ImVec4 color = ImLerp(style_color(kColorTextLink), style_color(kColorText), hovered ? 0.4f : 0);
  ImGui::PushStyleColor(ImGuiCol_Text, color);
  ImGui::RenderText(corner, label);
  window.DrawList->AddLine(box.GetBL(), box.Max, ImGui::GetColorU32(ImGuiCol_Text));
  ImGui::PopStyleColor();
  return clicked;
}

bool text_link_open_url(const char* label, const char* address) {
  if (!can_draw(label)) return false;
  if (!address) address = label;
  const bool clicked = text_link(label);
  if (ImGui::IsItemHovered()) set_tooltip(address);
  if (clicked) utils::open_url(address);
  return clicked;
}

void underline(const float* rgba) {
  if (rgba && in_frame()) underline_item(unit_color(rgba));
}

void underline(const vec4& color) {
  if (in_frame()) underline_item(unit_color(color.x, color.y, color.z, color.w));
}

float get_text_line_height() { return ready() ? ImGui::GetTextLineHeight() : 0; }
float get_text_line_height_with_spacing() { return ready() ? ImGui::GetTextLineHeightWithSpacing() : 0; }

void calc_text_size(const char* text, const char* text_end, bool hide_after_double_hash, float wrap_width, float* width,
                    float* height) {
  if (!text || !ready()) return;
  put(width, height, ImGui::CalcTextSize(text, end_within(text, text_end), hide_after_double_hash, pixels(wrap_width)));
}

void set_up_clipboard(ImGuiIO& io) {
  io.GetClipboardTextFn = read_clipboard;
  io.SetClipboardTextFn = write_clipboard;
}

void set_clipboard_publisher(void (*publish)(const char* text)) { g_publish = publish; }

const char* clipboard_get_text() { return ready() ? ImGui::GetClipboardText() : nullptr; }

void clipboard_set_text(const char* text) {
  if (text && ready()) ImGui::SetClipboardText(text);
}

}  // namespace tvc::imgui
