#include "core/ui/gizmos.h"

#include <algorithm>

#include "core/ui/frame.h"
#include "core/ui/records.h"
#include "core/ui/widgets/orientation_gizmos.h"
#include "core/ui/widgets/transform_gizmo.h"

namespace tvc::imgui {
namespace {

using Operation = TransformGizmo::Operation;

constexpr int kDirectionModes = 2 | 4;

struct Drag {
  int gizmo;  ///< Its place in the frame's order.
  int handle;
  ImVec2 from;
  TransformGizmo start;
};

/// What holds for one frame.
struct Pass {
  int frame = -1;
  int gizmos = 0;
  ImGuiWindow* window = nullptr;
};

struct State {
  Pass pass;
  std::optional<ImRect> viewport;
  bool enabled = true;
  std::optional<Drag> drag;
  std::optional<int> over_frame;  ///< The last in which the mouse was over a handle.
  ImRect view_axes{0, 0, 100, 100};
};

State g_state;
const OnTerminate kReset([] { g_state = {}; });

Pass& pass() {
  if (g_state.pass.frame != ImGui::GetFrameCount()) {
    g_state.pass = {ImGui::GetFrameCount()};
    if (!ImGui::IsMouseDown(ImGuiMouseButton_Left) || ImGui::IsMouseClicked(ImGuiMouseButton_Left))
      g_state.drag.reset();
  }
  return g_state.pass;
}

ImDrawList& draw_list() { return pass().window ? *pass().window->DrawList : *ImGui::GetBackgroundDrawList(); }

/// Whether neither a widget nor a window other than the gizmos' own has the mouse.
bool mouse_is_free() {
  const ImGuiWindow* hovered = GImGui->HoveredWindow;
  return (hovered == pass().window || hovered == GImGui->CurrentWindow || !hovered) && !GImGui->HoveredId &&
         !GImGui->ActiveId;
}

/// Keeps the window under a handle from being dragged with it.
void claim_mouse() {
  ImGui::SetHoveredID(ImHashStr("gizmo"));
  ImGui::CaptureMouseFromApp();
  g_state.over_frame = ImGui::GetFrameCount();
}

Operation operation_named(std::string_view name) {
  return name == "translate" ? Operation::kTranslate : name == "scale" ? Operation::kScale : Operation::kRotate;
}

void put(float* xyz, const vec3& value) {
  if (xyz) std::copy_n(value.ptr(), 3, xyz);
}

}  // namespace

void gizmo_begin_frame() {
  if (in_frame()) pass().window = nullptr;
}

void gizmo_set_draw_list() {
  if (in_frame()) pass().window = ImGui::GetCurrentWindow();
}

void gizmo_set_rect(float x, float y, float width, float height) {
  if (ready()) g_state.viewport = ImRect(pixels(x, y), pixels(x, y) + ImMax(pixels(width, height), ImVec2()));
}

void gizmo_enable(bool enabled) {
  g_state.enabled = enabled;
  if (!enabled) g_state.drag.reset();
}

// Scripts also ask before this frame's gizmos, to decide whether the mouse belongs to the camera.
bool gizmo_is_over() {
  if (!is_initialized()) return false;
  const int frame = ImGui::GetFrameCount();
  const bool shown_yet = g_state.pass.frame == frame && g_state.pass.gizmos > 0;
  return g_state.over_frame >= (shown_yet ? frame : frame - 1);
}

bool gizmo_is_using() { return g_state.drag && gizmo_is_over() && ImGui::IsMouseDown(ImGuiMouseButton_Left); }

void gizmo_manipulate(const float* view, const float* projection, const char* operation, const char* mode,
                      float* matrix, const float* snap) {
  if (!in_frame() || !view || !projection || !matrix) return;
  const int number = pass().gizmos++;
  const ImVec2 mouse = ImGui::GetMousePos();
  std::optional<Drag>& drag = g_state.drag;
  std::optional<int> lit;
  if (drag && drag->gizmo == number) {
    lit = drag->handle;
    if (const auto moved = drag->start.dragged(drag->handle, drag->from, mouse, snap)) moved->to_float_array(matrix);
  }

  const ImRect viewport = g_state.viewport.value_or(ImRect({}, ImGui::GetIO().DisplaySize));
  const TransformGizmo gizmo(mat4(view), mat4(projection), viewport, operation_named(utils::view(operation)),
                             utils::view(mode) == "world", mat4(matrix));
  if (gizmo.is_visible()) {
    if (!drag && g_state.enabled && viewport.Contains(mouse) && mouse_is_free()) {
      lit = gizmo.handle_at(mouse);
      if (lit && ImGui::IsMouseClicked(ImGuiMouseButton_Left)) drag = Drag{number, *lit, mouse, gizmo};
    }
    gizmo.draw(draw_list(), lit, g_state.enabled);
  }
  if (lit) claim_mouse();
}

void gizmo_decompose_matrix_to_components(const float* matrix, float* translation, float* rotation, float* scale) {
  if (!matrix) return;
  const mat4 whole(matrix);
  put(translation, whole.get_translation());
  put(rotation, whole.to_quat().to_euler_angles() * kDegreesPerRadian);
  put(scale, whole.get_scale());
}

void gizmo_recompose_matrix_from_components(float* matrix, const float* translation, const float* rotation,
                                            const float* scale) {
  if (!translation || !rotation || !scale) return;
  quat orientation;
  for (int i = 0; i < 3; ++i) orientation = quat().from_axis_angle(kAxes[i], rotation[i]) * orientation;
  mat4().init_transform(vec3(translation), orientation, vec3(scale)).to_float_array(matrix);
}

void imguizmoquat_gizmo3d_v1(const char* label, const float* orientation, float size, int mode, float* new_orientation,
                             float* matrix) {
  if (!orientation) return;
  quat turned{vec4(orientation)};
  if (can_draw(label)) {
    if (size == -1) size = 4 * ImGui::GetFrameHeightWithSpacing() - 2 * ImGui::GetStyle().ItemSpacing.y;
    if (size >= 1) trackball(id_of(label), pixels(size), mode > 0 && (mode & kDirectionModes), turned);
  }
  vec4(turned.ptr()).to_float_array(new_orientation);
  mat4().from_quat(turned).to_float_array(matrix);
}

void im0guizmo_set_rect(float x, float y, float size) {
  g_state.view_axes = {pixels(x, y), pixels(x, y) + pixels(size, size)};
}

void im0guizmo_draw(float* view, const float* projection, float pivot_distance) {
  if (!in_frame() || !view || !projection) return;
  mat4 turned(view);
  const ImRect& square = g_state.view_axes;
  view_axes(draw_list(), square.GetCenter(), square.GetWidth() / 2, mouse_is_free(), pivot_distance, turned);
  turned.to_float_array(view);
}

}  // namespace tvc::imgui
