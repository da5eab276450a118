#include "core/ui/windows.h"

#include <algorithm>
#include <cstdio>

#include "core/runtime/text.h"
#include "core/ui/internal.h"
#include "core/ui/numbers.h"

namespace tvc::imgui {
namespace {

constexpr int kBorders = 1;

/// Long lists scroll much further than anything is large.
float scroll_distance(float value) { return bounded(value, -1, 1 << 24); }

constexpr Scope kWindow{"window", Nesting::kWindow, ImGui::End};
constexpr Scope kChild{"child window", Nesting::kWindow, ImGui::EndChild};

/// Whether a window of that name exists as something else, or is open already.
bool is_taken(const char* name) {
  constexpr int kOtherKinds = ImGuiWindowFlags_ChildWindow | ImGuiWindowFlags_Popup | ImGuiWindowFlags_Tooltip;
  const ImGuiWindow* window = ImGui::FindWindowByName(name);
  return window && ((window->Flags & kOtherKinds) || is_open(window));
}

/// `size`, but in the directions that are to fit, what the child's contents took up in the previous frame.
ImVec2 fitted_size(const char* id, ImVec2 size, const linked::ChildOptions& options) {
  if (!options.fit_width && !options.fit_height) return size;
  const ImGuiWindow* parent = GImGui->CurrentWindow;
  for (const ImGuiWindow* child : GImGui->Windows) {
    if (child->ParentWindow != parent || child->ChildId != ImGui::GetID(id)) continue;
    const ImVec2 contents = child->DC.CursorMaxPos - child->DC.CursorStartPos;
    const ImVec2 fitted = ImMax(contents + child->WindowPadding * 2, ImVec2(1, 1));
    return {options.fit_width ? fitted.x : size.x, options.fit_height ? fitted.y : size.y};
  }
  return size;
}

}  // namespace

bool is_open(const ImGuiWindow* window) {
  return std::ranges::any_of(GImGui->CurrentWindowStack, [=](const auto& open) { return open.Window == window; });
}

void set_next_window_pos(int x, int y, int condition) {
  if (in_frame()) ImGui::SetNextWindowPos(pixels(x, y), linked::condition(condition));
}

void set_next_window_size(int width, int height, int condition) {
  if (in_frame()) ImGui::SetNextWindowSize(pixels(width, height), linked::condition(condition));
}

void set_next_window_collapsed(bool collapsed, int condition) {
  if (in_frame()) ImGui::SetNextWindowCollapsed(collapsed, linked::condition(condition));
}

void set_next_window_size_constraints(float min_width, float min_height, float max_width, float max_height) {
  if (in_frame()) ImGui::SetNextWindowSizeConstraints(pixels(min_width, min_height), pixels(max_width, max_height));
}

void set_next_window_focus() {
  if (in_frame()) ImGui::SetNextWindowFocus();
}

void set_next_window_bg_alpha(float alpha) {
  if (in_frame()) ImGui::SetNextWindowBgAlpha(bounded(alpha, 0, 1));
}

void set_next_window_scroll(float x, float y) {
  if (in_frame()) ImGui::SetNextWindowScroll({scroll_distance(x), scroll_distance(y)});
}

void set_next_window_content_size(float width, float height) {
  if (in_frame()) ImGui::SetNextWindowContentSize(ImMax(pixels(width, height), ImVec2()));
}

void set_window_size(const char* name, float width, float height, int condition) {
  if (can_draw(name)) ImGui::SetWindowSize(name, pixels(width, height), linked::condition(condition));
}

void set_window_pos(const char* name, float x, float y, int condition) {
  if (can_draw(name)) ImGui::SetWindowPos(name, pixels(x, y), linked::condition(condition));
}

void set_window_collapsed(const char* name, bool collapsed, int condition) {
  if (can_draw(name)) ImGui::SetWindowCollapsed(name, collapsed, linked::condition(condition));
}

void set_window_focus(const char* name) {
  if (in_frame()) ImGui::SetWindowFocus(name);
}

bool begin_v2(const char* title, int flags, bool* open) {
  if (!in_frame()) return false;
  char name[256];
  const int number = count_window();
  if (!utils::copy_text(name, utils::view(title))) std::snprintf(name, sizeof name, "window(%d)", number);
  if (!require(!is_taken(name), "a window of that title is open already")) {
    GImGui->NextWindowData.ClearFlags();
    opened_in_name_only(kWindow);
    return false;
  }
  opened(kWindow);
  return ImGui::Begin(name, open, linked::window_flags(flags));
}

bool begin(const char* title, int x, int y, int width, int height, int flags, int pos_condition, int size_condition,
           bool* open) {
  if (!in_frame()) return false;
  set_next_window_pos(x, y, pos_condition);
  set_next_window_size(width, height, size_condition);
  return begin_v2(title, flags, open);
}

void end() { close(kWindow); }

bool begin_child(const char* id, float width, float height, bool border, int window_flags) {
  return begin_child_v2(id, width, height, border ? kBorders : 0, window_flags);
}

bool begin_child_v2(const char* id, float width, float height, int child_flags, int window_flags) {
  if (!can_draw(id)) {
    if (frame_is_open()) opened_in_name_only(kChild);
    return false;
  }
  const linked::ChildOptions options = linked::child_options(child_flags);
  const ImVec2 size = fitted_size(id_of(id), pixels(width, height), options);
  const ImGuiWindowFlags flags = linked::window_flags(window_flags) | options.window_flags;
  opened(kChild);
  // By identity, not by label: a child named by its label would be the window that a scrolling table of the same
  // label takes for its contents, and the linked Dear ImGui aborts when that window has a border or padding.
  const ImGuiID identity = ImGui::GetID(id_of(id));
  return options.frame_style ? ImGui::BeginChildFrame(identity, size, flags)
                             : ImGui::BeginChild(identity, size, options.border, flags);
}

void end_child() { close(kChild); }

float get_window_width() { return in_frame() ? ImGui::GetWindowWidth() : 0; }
float get_window_height() { return in_frame() ? ImGui::GetWindowHeight() : 0; }

void get_window_pos_size(float* x, float* y, float* width, float* height) {
  if (!in_frame()) return;
  put(x, y, ImGui::GetWindowPos());
  put(width, height, ImGui::GetWindowSize());
}

bool is_window_hovered() { return in_frame() && ImGui::IsWindowHovered(); }

// Scripts ask this before they begin their frame, to decide whether the mouse belongs to the scene.
bool is_any_window_hovered() { return ready() && ImGui::IsWindowHovered(ImGuiHoveredFlags_AnyWindow); }

void get_scroll(float* x, float* y) {
  if (in_frame()) put(x, y, {ImGui::GetScrollX(), ImGui::GetScrollY()});
}

void get_scroll_max(float* x, float* y) {
  if (in_frame()) put(x, y, {ImGui::GetScrollMaxX(), ImGui::GetScrollMaxY()});
}

void set_scroll(float x, float y) {
  if (!in_frame()) return;
  if (x >= 0) ImGui::SetScrollX(scroll_distance(x));
  if (y >= 0) ImGui::SetScrollY(scroll_distance(y));
}

void set_scroll_here_y(float ratio) {
  if (in_frame()) ImGui::SetScrollHereY(bounded(ratio, 0, 1));
}

void set_scroll_from_pos_y(float local_y, float ratio) {
  if (in_frame()) ImGui::SetScrollFromPosY(pixels(local_y), bounded(ratio, 0, 1));
}

}  // namespace tvc::imgui
