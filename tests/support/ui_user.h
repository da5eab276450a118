#pragma once

#include <imgui.h>

#include <functional>
#include <string_view>

#include "core/ui/facade.h"

namespace test {

/// Runs the UI on a renderer while it lives, and sits in front of it with a mouse and a keyboard. Each gesture makes
/// as many frames as it takes. For scripts there is script_rig/ui_user.lua.
class UiUser {
 public:
  explicit UiUser(tvc::Renderer* renderer, int width = 400, int height = 400);
  ~UiUser();

  /// What every frame draws, inside a bare window that fills the screen.
  std::function<void()> contents = [] {};

  void frames(int count = 1);
  /// Sets the contents and lets their layout settle.
  void show(std::function<void()> new_contents);

  void move_to(ImVec2 point);
  void click(ImVec2 point, ImGuiMouseButton button = ImGuiMouseButton_Left);
  void drag(ImVec2 from, ImVec2 to, ImGuiMouseButton button = ImGuiMouseButton_Left);
  void turn_wheel(ImVec2 point, float steps);
  void type(std::string_view text);
  void press(tvc::KeyCode key, tvc::KeyCode modifier = tvc::KC_UNASSIGNED);

  /// From within the contents: the point at fractions of the last item's width and height.
  static ImVec2 in_item(float x = 0.5f, float y = 0.5f);

 private:
  void hold(ImGuiMouseButton button, bool down);

  tvc::Renderer* renderer_;
  int width_, height_;
  ImVec2 mouse_{-1, -1};
  bool down_[2] = {};
  float wheel_ = 0;
};

}  // namespace test
