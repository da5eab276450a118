#pragma once

// Handles with which the user moves, turns and scales things in a scene. Matrices are 16 floats, column by column;
// quaternions are x, y, z and w.

/// Starts the frame's gizmos. They are drawn behind all windows.
void tve_imgui_gizmo_begin_frame();
/// Has this frame's gizmos drawn in the current window instead.
void tve_imgui_gizmo_set_draw_list();
/// Says where the scene is on the screen, in pixels from the top left. Until then it is taken to fill it.
void tve_imgui_gizmo_set_rect(float x, float y, float width, float height);
/// Disabled gizmos are grey and ignore the mouse.
void tve_imgui_gizmo_enable(bool enabled);
/// Whether the mouse is over a handle, and whether it is dragging one.
int tve_imgui_gizmo_is_over();
int tve_imgui_gizmo_is_using();

/// Shows handles that "translate", "scale" or else rotate an object as a camera sees it. In the mode "world" they
/// follow the scene's axes; in any other the object's own, and its parents are disregarded.
int tve_imgui_gizmo_manipulate(int camera, int object, const char* operation, const char* mode);
/// An object's own transform as three floats for each part. The rotation is in degrees: about x, then y, then z.
int tve_imgui_gizmo_decompose_matrix_to_components(int object, float* translation, float* rotation, float* scale);
int tve_imgui_gizmo_recompose_matrix_from_components(int object, const float* translation, const float* rotation,
                                                     const float* scale);

/// A ball that the user drags to turn an object. A size of -1 is about four rows of widgets. It shows three
/// axes, or with the mode 2 or 4 only the direction of the x axis.
int tve_imgui_imguizmoquat3d_v1(const char* label, float size, int mode, int object);
/// The same for a quaternion. Gives the new one, or its rotation matrix.
int tve_imgui_imguizmoquat3d_v2(const char* label, float size, int mode, const float* orientation,
                                float* new_orientation, float* matrix);
