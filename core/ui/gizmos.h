#pragma once

// Handles with which the user moves, turns and scales things in a scene. Matrices are 16 floats, column by column;
// quaternions are x, y, z and w.

namespace tvc::imgui {

/// Starts the frame's gizmos. They are drawn behind all windows.
void gizmo_begin_frame();
/// Has this frame's gizmos drawn in the current window instead.
void gizmo_set_draw_list();
/// Says where the scene is on the screen, in pixels from the top left. Until then it is taken to fill it.
void gizmo_set_rect(float x, float y, float width, float height);
/// Disabled gizmos are grey and ignore the mouse.
void gizmo_enable(bool enabled);
/// Whether the mouse is over a handle, and whether it is dragging one.
bool gizmo_is_over();
bool gizmo_is_using();

/// Shows handles that "translate", "scale" or else rotate `matrix`, along the "world" axes or else its own. `snap`,
/// unless null, has the steps: three lengths, one factor or one angle in degrees. Several gizmos in a frame are told
/// apart by their order.
void gizmo_manipulate(const float* view, const float* projection, const char* operation, const char* mode,
                      float* matrix, const float* snap);
/// Between a matrix and three floats for each of its parts. The rotation is in degrees: about x, then y, then z.
void gizmo_decompose_matrix_to_components(const float* matrix, float* translation, float* rotation, float* scale);
void gizmo_recompose_matrix_from_components(float* matrix, const float* translation, const float* rotation,
                                            const float* scale);

/// A ball that the user drags to turn an orientation. A size of -1 is about four rows of widgets. It shows three
/// axes, or with the mode 2 or 4 only the direction of the x axis.
void imguizmoquat_gizmo3d_v1(const char* label, const float* orientation, float size, int mode, float* new_orientation,
                             float* matrix);

/// Places the square in which `im0guizmo_draw` shows the scene's axes as a view sees them.
void im0guizmo_set_rect(float x, float y, float size);
/// A click on an axis turns `view` to look along it at the point `pivot_distance` ahead, if that is more than 0.
void im0guizmo_draw(float* view, const float* projection, float pivot_distance);

}  // namespace tvc::imgui
