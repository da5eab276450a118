#include "core/ui/layout.h"

#include <algorithm>

#include "core/ui/internal.h"

namespace tvc::imgui {
namespace {

enum WidgetCode { kSeparator = 1, kSameLine, kBullet, kSpacing, kNewLine };

constexpr int kMaxColumns = 64;

constexpr Scope kGroup{"group", Nesting::kBlock, ImGui::EndGroup};
constexpr Scope kItemWidth{"pushed item width", Nesting::kLocal, ImGui::PopItemWidth};
constexpr Scope kDisabled{"disabled block", Nesting::kLocal, ImGui::EndDisabled};

/// Columns and tables both split the window's draw list, and cannot take turns at it.
bool outside_table(Caller caller = Caller::current()) {
  return in_frame(caller) && require(!GImGui->CurrentTable, "columns cannot be used inside a table", caller);
}

/// Whether the window has columns and one of that number. A negative one is the current; `extra` more are allowed.
bool has_column(int column, int extra, Caller caller = Caller::current()) {
  if (!outside_table(caller)) return false;
  const ImGuiOldColumns* set = GImGui->CurrentWindow->DC.CurrentColumns;
  return set && require(column < set->Count + extra, "there is no such column", caller);
}

bool is_button(int button, Caller caller = Caller::current()) {
  return require(button >= 0 && button < ImGuiMouseButton_COUNT, "there is no such mouse button", caller);
}

}  // namespace

void add_widget(int code) {
  if (!in_frame()) return;
  switch (code) {
    case kSeparator:
      return separator();
    case kSameLine:
      return ImGui::SameLine();
    case kBullet:
      return ImGui::Bullet();
    case kSpacing:
      return ImGui::Spacing();
    case kNewLine:
      return ImGui::NewLine();
  }
}

void same_line(float offset, float spacing) {
  if (in_frame()) ImGui::SameLine(pixels(offset), pixels(spacing));
}

void separator() {
  if (in_frame() && !between_cells()) ImGui::Separator();
}

void spacing() {
  if (in_frame()) ImGui::Spacing();
}

void bullet() {
  if (in_frame()) ImGui::Bullet();
}

void add_dummy(float width, float height) {
  if (in_frame()) ImGui::Dummy(pixels(width, height));
}

void indent(float width) {
  if (in_frame()) ImGui::Indent(pixels(width));
}

void unindent(float width) {
  if (in_frame()) ImGui::Unindent(pixels(width));
}

void set_next_item_width(float width) {
  if (in_frame()) ImGui::SetNextItemWidth(pixels(width));
}

void push_item_width(float width) {
  if (opened_if(in_frame(), kItemWidth)) ImGui::PushItemWidth(pixels(width));
}

void pop_item_width() { close(kItemWidth); }

void group_begin() {
  if (opened_if(in_frame(), kGroup)) ImGui::BeginGroup();
}

void group_end() { close(kGroup); }

void begin_disabled(bool disabled) {
  if (opened_if(in_frame(), kDisabled)) ImGui::BeginDisabled(disabled);
}

void end_disabled() { close(kDisabled); }

void columns(int count, bool border) {
  if (!outside_table()) return;
  ImGui::Columns(std::clamp(count, 1, kMaxColumns), nullptr, border);
  // A column without width is given a clip rectangle that is inside out, which drawing does not accept.
  if (ImGuiOldColumns* set = GImGui->CurrentWindow->DC.CurrentColumns) {
    for (ImGuiOldColumnData& column : set->Columns)
      column.ClipRect.Max = ImMax(column.ClipRect.Min, column.ClipRect.Max);
  }
}

void column_next() {
  if (outside_table()) ImGui::NextColumn();
}

float column_get_width(int column) {
  if (has_column(column, 0)) return ImGui::GetColumnWidth(column);
  return frame_is_open() && !GImGui->CurrentWindow->DC.CurrentColumns ? ImGui::GetColumnWidth() : 0;
}

void column_set_width(int column, float width) {
  if (has_column(column, 0)) ImGui::SetColumnWidth(column, pixels(width));
}

float column_get_offset(int column) { return has_column(column, 1) ? ImGui::GetColumnOffset(column) : 0; }

void column_set_offset(int column, float offset) {
  if (has_column(column, 1)) ImGui::SetColumnOffset(column, pixels(offset));
}

void get_cursor_screen_pos(float* x, float* y) {
  if (in_frame()) put(x, y, ImGui::GetCursorScreenPos());
}

void get_cursor_pos(float* x, float* y) {
  if (in_frame()) put(x, y, ImGui::GetCursorPos());
}

void get_cursor_start_pos(float* x, float* y) {
  if (in_frame()) put(x, y, ImGui::GetCursorStartPos());
}

float get_content_region_available_width() { return in_frame() ? ImGui::GetContentRegionAvail().x : 0; }

void get_content_region_available(float* width, float* height) {
  if (in_frame()) put(width, height, ImGui::GetContentRegionAvail());
}

void get_item_rect(float* rect) {
  if (!rect || !in_frame()) return;
  get_item_rect_min(&rect[0], &rect[1]);
  get_item_rect_max(&rect[2], &rect[3]);
}

void get_item_rect_min(float* x, float* y) {
  if (in_frame()) put(x, y, ImGui::GetItemRectMin());
}

void get_item_rect_max(float* x, float* y) {
  if (in_frame()) put(x, y, ImGui::GetItemRectMax());
}

bool is_item_hovered() { return in_frame() && ImGui::IsItemHovered(); }
bool is_any_item_hovered() { return ready() && ImGui::IsAnyItemHovered(); }
bool is_item_clicked(int button) { return in_frame() && is_button(button) && ImGui::IsItemClicked(button); }
bool is_mouse_clicked(int button) { return ready() && is_button(button) && ImGui::IsMouseClicked(button); }

void get_mouse_pos(float* x, float* y) {
  if (ready()) put(x, y, ImGui::GetMousePos());
}

void get_mouse_pos_on_opening_current_popup(float* x, float* y) {
  // A popup that was closed while it is being filled has no opening any more.
  if (!in_frame()) return;
  const bool closed = GImGui->BeginPopupStack.Size > GImGui->OpenPopupStack.Size;
  put(x, y, closed ? ImGui::GetMousePos() : ImGui::GetMousePosOnOpeningCurrentPopup());
}

void set_item_default_focus() {
  if (in_frame()) ImGui::SetItemDefaultFocus();
}

void set_keyboard_focus_here(int offset) {
  constexpr int kFarthest = 1 << 16;
  if (in_frame()) ImGui::SetKeyboardFocusHere(std::clamp(offset, -1, kFarthest));
}

}  // namespace tvc::imgui
