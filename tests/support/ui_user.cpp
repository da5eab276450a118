#include "tests/support/ui_user.h"

#include <cmath>
#include <utility>

#include "core/render/renderer.h"

namespace test {

namespace ui = tvc::imgui;

UiUser::UiUser(tvc::Renderer* renderer, int width, int height) : renderer_(renderer), width_(width), height_(height) {
  ui::init_v2(renderer, renderer->get_current_render_window(), nullptr);
}

UiUser::~UiUser() { ui::terminate(renderer_); }

void UiUser::frames(int count) {
  constexpr int kBare = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                        ImGuiWindowFlags_NoBringToFrontOnFocus;
  while (count-- > 0) {
    renderer_->clear_color_buffer(0, 0, 0, 1);
    ui::frame_begin(width_, height_, mouse_.x, mouse_.y, down_[0], down_[1], std::exchange(wheel_, 0), 0);
    ui::begin("screen", 0, 0, width_, height_, kBare, 0, 0, nullptr);
    contents();
    ui::end();
    ui::frame_end();
    ui::frame_render(renderer_);
  }
}

void UiUser::show(std::function<void()> new_contents) {
  contents = std::move(new_contents);
  frames(3);
}

void UiUser::move_to(ImVec2 point) {
  mouse_ = point;
  frames(2);
}

void UiUser::hold(ImGuiMouseButton button, bool down) {
  down_[button] = down;
  frames(2);
}

void UiUser::click(ImVec2 point, ImGuiMouseButton button) { drag(point, point, button); }

void UiUser::drag(ImVec2 from, ImVec2 to, ImGuiMouseButton button) {
  move_to(from);
  hold(button, true);
  move_to(to);
  hold(button, false);
}

void UiUser::turn_wheel(ImVec2 point, float steps) {
  move_to(point);
  wheel_ = steps;
  frames(2);
}

void UiUser::type(std::string_view text) {
  for (const char character : text) ui::add_input_char(character);
  frames();
}

void UiUser::press(tvc::KeyCode key, tvc::KeyCode modifier) {
  ui::set_key(modifier, 1);
  ui::set_key(key, 1);
  ui::set_key(key, 0);
  ui::set_key(modifier, 0);
  frames(2);
}

ImVec2 UiUser::in_item(float x, float y) {
  const ImVec2 low = ImGui::GetItemRectMin(), high = ImGui::GetItemRectMax();
  return {std::lerp(low.x, high.x, x), std::lerp(low.y, high.y, y)};
}

}  // namespace test
