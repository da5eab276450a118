#pragma once

// Animations that show that something is going on. Each is an item of twice its radius, in pixels. Colours are red,
// green, blue and alpha from 0 to 1, `speed` is in radians a second, and `angle` is the length of an arc in radians.
// A count below 1 draws nothing, and a large one is cut to 64 shapes or 8 layers.

#include <cstddef>

namespace tvc::imgui {

/// Shows all the spinners in the current window, each with its name as a tooltip.
void imspinner_demo();

/// An arc that thickens towards its head.
void imspinner_SpinnerAngEclipse(const char* label, float radius, float thickness, const float* rgba, float speed,
                                 float angle);
/// Two such arcs opposite each other. The second is `radius_delta` further out, and may run the other way.
void imspinner_SpinnerIngYang(const char* label, float radius, float thickness, bool reverse, float radius_delta,
                              const float* rgba, const float* second_rgba, float speed, float angle);
/// Two balls that part and merge.
void imspinner_SpinnerGooeyBalls(const char* label, float radius, const float* rgba, float speed);
/// Balls on a circle that spread out and gather.
void imspinner_SpinnerRotateGooeyBalls(const char* label, float radius, float thickness, const float* rgba, float speed,
                                       int balls);
/// A crescent that runs around a thin ring.
void imspinner_SpinnerMoonLine(const char* label, float radius, float thickness, const float* rgba,
                               const float* background, float speed, float angle);
/// A swelling that runs around a ring of dots. `next_dot`, unless null, is where it is: keep it for the next frame.
void imspinner_SpinnerDots(const char* label, float radius, float thickness, const float* rgba, float* next_dot,
                           float speed, int dots);
/// An arc that runs around a ring.
void imspinner_SpinnerAngNoBg(const char* label, float radius, float thickness, const float* rgba,
                              const float* background, float speed, float angle);
/// A ring of dots that light up in turn and fade.
void imspinner_SpinnerIncDots(const char* label, float radius, float thickness, const float* rgba, float speed,
                              size_t dots);
/// Broken rings that turn against each other.
void imspinner_SpinnerRotateSegments(const char* label, float radius, float thickness, const float* rgba, float speed,
                                     size_t arcs, size_t layers);
/// Rings that spread like ripples.
void imspinner_SpinnerTwinPulsar(const char* label, float radius, float thickness, const float* rgba, float speed,
                                 int rings);
/// A ring, and arcs that run around it at another radius.
void imspinner_SpinnerAngTwin(const char* label, float ring_radius, float arc_radius, float thickness,
                              const float* rgba, const float* background, float speed, float angle, size_t arcs);
/// A trail along a lying figure of eight.
void imspinner_SpinnerLemniscate(const char* label, float radius, float thickness, const float* rgba, float speed,
                                 float angle);
/// A clock with two hands.
void imspinner_SpinnerClock(const char* label, float radius, float thickness, const float* rgba,
                            const float* background, float speed);
/// A ring that grows and fades in `sequence`, or else breathes.
void imspinner_SpinnerPulsar(const char* label, float radius, float thickness, const float* rgba, float speed,
                             bool sequence);
/// A row of dots that hop in turn.
void imspinner_SpinnerBounceDots(const char* label, float radius, float thickness, const float* rgba, float speed,
                                 size_t dots);
/// A row of bars that fade, and may shrink, in turn.
void imspinner_SpinnerFadeBars(const char* label, float width, const float* rgba, float speed, size_t bars, bool scale);
/// A ring of dots that swell in turn and dwindle.
void imspinner_SpinnerIncScaleDots(const char* label, float radius, float thickness, const float* rgba, float speed,
                                   size_t dots);
/// A cogwheel.
void imspinner_SpinnerRotateGear(const char* label, float radius, float thickness, const float* rgba, float speed,
                                 size_t pins);
/// Electrons on fixed orbits around a nucleus.
void imspinner_SpinnerAtom(const char* label, float radius, float thickness, const float* rgba, float speed,
                           int orbits);
/// Orbits that tumble.
void imspinner_SpinnerRotatedAtom(const char* label, float radius, float thickness, const float* rgba, float speed,
                                  int orbits);
/// Bars that follow a wave: standing (mode 0), or about their middle.
void imspinner_SpinnerBarChartSine(const char* label, float radius, float thickness, const float* rgba, float speed,
                                   int bars, int mode);
/// Lying bars that slosh to and fro.
void imspinner_SpinnerFluid(const char* label, float radius, const float* rgba, float speed, int bars);
/// A double helix of `lines` pairs of dots, each turned `delta` from the last. `mode` stands it upright.
void imspinner_SpinnerDnaDots(const char* label, float radius, float thickness, const float* rgba, float speed,
                              float lines, float delta, bool mode);
/// Balls that bounce on the ground.
void imspinner_SpinnerBounceBall(const char* label, float radius, float thickness, const float* rgba, float speed,
                                 int dots, bool shadow);
/// Faint arcs that overtake each other on a ring.
void imspinner_SpinnerRingWatermarks(const char* label, float radius, float thickness, const float* rgba, float speed,
                                     int marks);
/// A wheel with spokes.
void imspinner_SpinnerRotateWheel(const char* label, float radius, float thickness, const float* rim_rgba,
                                  const float* spoke_rgba, float speed, int pins);
/// Circles of points that fan out and fold up while they turn.
void imspinner_SpinnerPointsArcBounce(const char* label, float radius, float thickness, const float* rgba, float speed,
                                      size_t points, int circles, float rotation_speed);
/// Three balls that circle in depth around a fourth.
void imspinner_SpinnerHerbertBalls3D(const char* label, float radius, float thickness, const float* rgba, float speed);
/// Broken rings that swell, and open and close, as they turn.
void imspinner_SpinnerRotateSegmentsPulsar(const char* label, float radius, float thickness, const float* rgba,
                                           float speed, size_t arcs, size_t layers);

}  // namespace tvc::imgui
