#include "engine/host_api/imgui_spinners.h"

#include "core/ui/spinners.h"

namespace ui = tvc::imgui;

void tve_imgui_imspinner_demo() { ui::imspinner_demo(); }

void tve_imgui_imspinner_spinner_ang_eclipse(const char* label, float radius, float thickness, const float* rgba,
                                             float speed, float angle) {
  ui::imspinner_SpinnerAngEclipse(label, radius, thickness, rgba, speed, angle);
}

void tve_imgui_imspinner_spinner_ing_yang(const char* label, float radius, float thickness, bool reverse,
                                          float radius_delta, const float* rgba, const float* second_rgba, float speed,
                                          float angle) {
  ui::imspinner_SpinnerIngYang(label, radius, thickness, reverse, radius_delta, rgba, second_rgba, speed, angle);
}

void tve_imgui_imspinner_spinner_gooey_balls(const char* label, float radius, const float* rgba, float speed) {
  ui::imspinner_SpinnerGooeyBalls(label, radius, rgba, speed);
}

void tve_imgui_imspinner_spinner_rotate_gooey_balls(const char* label, float radius, float thickness, const float* rgba,
                                                    float speed, int balls) {
  ui::imspinner_SpinnerRotateGooeyBalls(label, radius, thickness, rgba, speed, balls);
}

void tve_imgui_imspinner_spinner_moon_line(const char* label, float radius, float thickness, const float* rgba,
                                           const float* background, float speed, float angle) {
  ui::imspinner_SpinnerMoonLine(label, radius, thickness, rgba, background, speed, angle);
}

void tve_imgui_imspinner_spinner_dots(const char* label, float radius, float thickness, const float* rgba,
                                      float* next_dot, float speed, int dots) {
  ui::imspinner_SpinnerDots(label, radius, thickness, rgba, next_dot, speed, dots);
}

void tve_imgui_imspinner_spinner_ang_no_bg(const char* label, float radius, float thickness, const float* rgba,
                                           const float* background, float speed, float angle) {
  ui::imspinner_SpinnerAngNoBg(label, radius, thickness, rgba, background, speed, angle);
}

void tve_imgui_imspinner_spinner_inc_dots(const char* label, float radius, float thickness, const float* rgba,
                                          float speed, size_t dots) {
  ui::imspinner_SpinnerIncDots(label, radius, thickness, rgba, speed, dots);
}

void tve_imgui_imspinner_spinner_rotate_segments(const char* label, float radius, float thickness, const float* rgba,
                                                 float speed, size_t arcs, size_t layers) {
  ui::imspinner_SpinnerRotateSegments(label, radius, thickness, rgba, speed, arcs, layers);
}

void tve_imgui_imspinner_spinner_twin_pulsar(const char* label, float radius, float thickness, const float* rgba,
                                             float speed, int rings) {
  ui::imspinner_SpinnerTwinPulsar(label, radius, thickness, rgba, speed, rings);
}

void tve_imgui_imspinner_spinner_ang_twin(const char* label, float ring_radius, float arc_radius, float thickness,
                                          const float* rgba, const float* background, float speed, float angle,
                                          size_t arcs) {
  ui::imspinner_SpinnerAngTwin(label, ring_radius, arc_radius, thickness, rgba, background, speed, angle, arcs);
}

void tve_imgui_imspinner_spinner_lemniscate(const char* label, float radius, float thickness, const float* rgba,
                                            float speed, float angle) {
  ui::imspinner_SpinnerLemniscate(label, radius, thickness, rgba, speed, angle);
}

void tve_imgui_imspinner_spinner_clock(const char* label, float radius, float thickness, const float* rgba,
                                       const float* background, float speed) {
  ui::imspinner_SpinnerClock(label, radius, thickness, rgba, background, speed);
}

void tve_imgui_imspinner_spinner_pulsar(const char* label, float radius, float thickness, const float* rgba,
                                        float speed, bool sequence) {
  ui::imspinner_SpinnerPulsar(label, radius, thickness, rgba, speed, sequence);
}

void tve_imgui_imspinner_spinner_bounce_dots(const char* label, float radius, float thickness, const float* rgba,
                                             float speed, size_t dots) {
  ui::imspinner_SpinnerBounceDots(label, radius, thickness, rgba, speed, dots);
}

void tve_imgui_imspinner_spinner_fade_bars(const char* label, float width, const float* rgba, float speed, size_t bars,
                                           bool scale) {
  ui::imspinner_SpinnerFadeBars(label, width, rgba, speed, bars, scale);
}

void tve_imgui_imspinner_spinner_inc_scale_dots(const char* label, float radius, float thickness, const float* rgba,
                                                float speed, size_t dots) {
  ui::imspinner_SpinnerIncScaleDots(label, radius, thickness, rgba, speed, dots);
}

void tve_imgui_imspinner_spinner_rotate_gear(const char* label, float radius, float thickness, const float* rgba,
                                             float speed, size_t pins) {
  ui::imspinner_SpinnerRotateGear(label, radius, thickness, rgba, speed, pins);
}

void tve_imgui_imspinner_spinner_atom(const char* label, float radius, float thickness, const float* rgba, float speed,
                                      int orbits) {
  ui::imspinner_SpinnerAtom(label, radius, thickness, rgba, speed, orbits);
}

void tve_imgui_imspinner_spinner_rotated_atom(const char* label, float radius, float thickness, const float* rgba,
                                              float speed, int orbits) {
  ui::imspinner_SpinnerRotatedAtom(label, radius, thickness, rgba, speed, orbits);
}

void tve_imgui_imspinner_spinner_bar_chart_sine(const char* label, float radius, float thickness, const float* rgba,
                                                float speed, int bars, int mode) {
  ui::imspinner_SpinnerBarChartSine(label, radius, thickness, rgba, speed, bars, mode);
}

void tve_imgui_imspinner_spinner_fluid(const char* label, float radius, const float* rgba, float speed, int bars) {
  ui::imspinner_SpinnerFluid(label, radius, rgba, speed, bars);
}

void tve_imgui_imspinner_spinner_dna_dots(const char* label, float radius, float thickness, const float* rgba,
                                          float speed, float lines, float delta, bool mode) {
  ui::imspinner_SpinnerDnaDots(label, radius, thickness, rgba, speed, lines, delta, mode);
}

void tve_imgui_imspinner_spinner_bounce_ball(const char* label, float radius, float thickness, const float* rgba,
                                             float speed, int dots, bool shadow) {
  ui::imspinner_SpinnerBounceBall(label, radius, thickness, rgba, speed, dots, shadow);
}

void tve_imgui_imspinner_spinner_ring_watermarks(const char* label, float radius, float thickness, const float* rgba,
                                                 float speed, int marks) {
  ui::imspinner_SpinnerRingWatermarks(label, radius, thickness, rgba, speed, marks);
}

void tve_imgui_imspinner_spinner_rotate_wheel(const char* label, float radius, float thickness, const float* rim_rgba,
                                              const float* spoke_rgba, float speed, int pins) {
  ui::imspinner_SpinnerRotateWheel(label, radius, thickness, rim_rgba, spoke_rgba, speed, pins);
}

void tve_imgui_imspinner_spinner_points_arc_bounce(const char* label, float radius, float thickness, const float* rgba,
                                                   float speed, size_t points, int circles, float rotation_speed) {
  ui::imspinner_SpinnerPointsArcBounce(label, radius, thickness, rgba, speed, points, circles, rotation_speed);
}

void tve_imgui_imspinner_spinner_herbert_balls_3d(const char* label, float radius, float thickness, const float* rgba,
                                                  float speed) {
  ui::imspinner_SpinnerHerbertBalls3D(label, radius, thickness, rgba, speed);
}

void tve_imgui_imspinner_spinner_rotate_segments_pulsar(const char* label, float radius, float thickness,
                                                        const float* rgba, float speed, size_t arcs, size_t layers) {
  ui::imspinner_SpinnerRotateSegmentsPulsar(label, radius, thickness, rgba, speed, arcs, layers);
}
