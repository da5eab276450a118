#pragma once

#include <imgui.h>

#include "core/math/mat4.h"

namespace tvc::imgui {

/// An item that shows an orientation as three axes, or as one arrow along its x axis, and turns it when dragged.
void trackball(const char* label, float size, bool single_arrow, quat& orientation);

/// Shows the scene's axes as a view sees them. A click on the end of one makes the view look along it, at the point
/// that is `pivot_distance` ahead; with no distance the axes are only shown.
void view_axes(ImDrawList& list, ImVec2 center, float radius, bool hoverable, float pivot_distance, mat4& view);

}  // namespace tvc::imgui
