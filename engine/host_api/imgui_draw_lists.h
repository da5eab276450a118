#pragma once

// Free drawing in the UI. Points are two numbers, in pixels from the top left of the screen. Colours are red, green,
// blue and alpha from 0 to 255; null is white. With 0 segments, curves get as many as they need.

/// Has the shapes go into the current window (0), behind all windows (1) or above them (2).
void tve_imgui_select_draw_list(int list);

/// Draws a line.
void tve_imgui_add_line_to_drawlist(float x1, float y1, float x2, float y2, const float* color, float thickness);
/// Draws a cubic Bezier curve.
void tve_imgui_add_bezier_curve_to_drawlist(const float* p1, const float* p2, const float* p3, const float* p4,
                                            const float* color, float thickness, int segments);
/// Draws a shape, outlined or filled.
void tve_imgui_add_circle_to_drawlist(const float* center, float radius, const float* color, float thickness,
                                      int segments, bool filled);
void tve_imgui_add_quad_to_drawlist(const float* p1, const float* p2, const float* p3, const float* p4,
                                    const float* color, float thickness, bool filled);
void tve_imgui_add_rect_to_drawlist(const float* min, const float* max, const float* color, float rounding,
                                    float thickness, bool filled);
void tve_imgui_add_triangle_to_drawlist(const float* p1, const float* p2, const float* p3, const float* color,
                                        float thickness, bool filled);
/// Fills a rectangle with a blend of four colours, none of which may be null.
void tve_imgui_add_rect_filled_multicolor_to_drawlist(const float* min, const float* max, const float* upper_left,
                                                      const float* upper_right, const float* lower_right,
                                                      const float* lower_left);
/// Draws text in the current font. A size of 0 is the font's own, and a `wrap_width` of 0 does not wrap.
void tve_imgui_add_text_to_drawlist(float font_size, const float* position, const char* text, const float* color,
                                    float wrap_width);

/// Limits the current window's items, and where they feel the mouse, to a rectangle until the pop.
void tve_imgui_push_clip_rect(float min_x, float min_y, float max_x, float max_y);
void tve_imgui_pop_clip_rect();

/// Shows a gauge `size` pixels across: an arc of `angle` degrees around the top, filled to `percent`.
void tve_imgui_progress_bar_arc_v1(float size, float angle, float percent, float thickness);
/// The same at a place in the window, without taking up room.
void tve_imgui_progress_bar_arc_v2(float size, float angle, float percent, float thickness, float x, float y);

/// Shows an animation in a window of its own: "brisel_squares", "brisel_waves", "tamsor_thunder_storm",
/// "pelnard_blobs", "ostrivel_racetrack", "quimbe_googly_eyes", "dostrin_disco_ball" or "varnel_particles".
void tve_imgui_fx_drawlist_coding_party_demo(const char* name, const char* title, int unused, int width, int height);
