#pragma once

#include <imgui.h>

namespace tvc::imgui {

/// Draws the animation of that name into a rectangle of the current window; nothing for an unknown name.
void draw_effect(const char* name, ImVec2 top_left, ImVec2 bottom_right);

}  // namespace tvc::imgui
