// The spinners that are made of rings and arcs.

#include <algorithm>

#include "core/ui/spinners.h"
#include "core/ui/widgets/spinner.h"

namespace tvc::imgui {
namespace {

constexpr float kTurn = Spinner::kTurn;

/// `count` arcs, each of which fills a fraction of its share of a ring.
void broken_ring(const Spinner& s, float distance, float turned, int count, float filled) {
  for (int i = 0; i < count; ++i) s.arc(distance, turned + kTurn * i / count, filled * kTurn / count, s.thickness);
}

}  // namespace

void imspinner_SpinnerAngEclipse(const char* label, float radius, float thickness, const float* rgba, float speed,
                                 float angle) {
  const Spinner s(label, radius, thickness, rgba, speed);
  if (!s) return;
  s.tapered_arc(1, s.phase, bounded(angle, -kTurn, kTurn), [&](float along) { return s.thickness * along; });
}

void imspinner_SpinnerIngYang(const char* label, float radius, float thickness, bool reverse, float radius_delta,
                              const float* rgba, const float* second_rgba, float speed, float angle) {
  const Spinner s(label, radius, thickness, rgba, speed);
  if (!s) return;
  const float sweep = bounded(angle, -kTurn, kTurn), way = reverse ? -1 : 1;
  const auto width = [&](float along) { return s.thickness * along; };
  s.tapered_arc(1, s.phase, sweep, width);
  s.in(second_rgba).tapered_arc(1 + pixels(radius_delta) / s.radius, kPi + way * s.phase, way * sweep, width);
}

void imspinner_SpinnerMoonLine(const char* label, float radius, float thickness, const float* rgba,
                               const float* background, float speed, float angle) {
  const Spinner s(label, radius, thickness, rgba, speed);
  if (!s) return;
  s.in(background).arc(1, 0, kTurn, 1);
  s.tapered_arc(1, s.phase, bounded(angle, -kTurn, kTurn),
                [&](float along) { return s.thickness * std::sin(kPi * along); });
}

void imspinner_SpinnerAngNoBg(const char* label, float radius, float thickness, const float* rgba,
                              const float* background, float speed, float angle) {
  const Spinner s(label, radius, thickness, rgba, speed);
  if (!s) return;
  s.in(background).arc(1, 0, kTurn, s.thickness);
  s.arc(1, s.phase, angle, s.thickness);
}

void imspinner_SpinnerRotateSegments(const char* label, float radius, float thickness, const float* rgba, float speed,
                                     size_t arcs, size_t layers) {
  const Spinner s(label, radius, thickness, rgba, speed);
  if (!s) return;
  const int rings = Spinner::count(layers, Spinner::kMaxLayers);
  for (int ring = 0; ring < rings; ++ring)
    broken_ring(s, 1 - 0.8f * ring / rings, ring % 2 ? -s.phase : s.phase, Spinner::count(arcs), 0.7f);
}

void imspinner_SpinnerTwinPulsar(const char* label, float radius, float thickness, const float* rgba, float speed,
                                 int rings) {
  const Spinner s(label, radius, thickness, rgba, speed);
  if (!s) return;
  const int count = Spinner::count(rings);
  for (int i = 0; i < count; ++i) {
    const float age = Spinner::saw(s.phase / kTurn + 1.0f * i / count);
    s.arc(age, 0, kTurn, s.thickness, 1 - age * age);
  }
}

void imspinner_SpinnerAngTwin(const char* label, float ring_radius, float arc_radius, float thickness,
                              const float* rgba, const float* background, float speed, float angle, size_t arcs) {
  const Spinner s(label, std::max(ring_radius, arc_radius), thickness, rgba, speed);
  if (!s) return;
  const int count = Spinner::count(arcs);
  if (count > 0) s.in(background).arc(pixels(ring_radius) / s.radius, 0, kTurn, s.thickness);
  for (int i = 0; i < count; ++i) s.arc(pixels(arc_radius) / s.radius, s.phase + kTurn * i / count, angle, s.thickness);
}

void imspinner_SpinnerPulsar(const char* label, float radius, float thickness, const float* rgba, float speed,
                             bool sequence) {
  const Spinner s(label, radius, thickness, rgba, speed);
  if (!s) return;
  const float size = sequence ? std::sqrt(Spinner::saw(s.phase / kTurn)) : 0.3f + 0.7f * Spinner::wave(s.phase);
  s.arc(size, 0, kTurn, s.thickness, sequence ? 1 - size * size * size : 1);
  s.dot({}, 0.3f * s.radius * (1 - size));
}

void imspinner_SpinnerRingWatermarks(const char* label, float radius, float thickness, const float* rgba, float speed,
                                     int marks) {
  const Spinner s(label, radius, thickness, rgba, speed);
  if (!s) return;
  const int count = Spinner::count(marks, Spinner::kMaxLayers);
  if (count > 0) s.arc(1, 0, kTurn, s.thickness, 0.15f);
  for (int i = 1; i <= count; ++i)
    s.arc(1, s.phase * i / count + i, kPi * (0.3f + 0.4f * Spinner::wave(s.phase + i)), s.thickness, 0.55f);
}

void imspinner_SpinnerRotateSegmentsPulsar(const char* label, float radius, float thickness, const float* rgba,
                                           float speed, size_t arcs, size_t layers) {
  const Spinner s(label, radius, thickness, rgba, speed);
  if (!s) return;
  const int rings = Spinner::count(layers, Spinner::kMaxLayers);
  for (int ring = 0; ring < rings; ++ring) {
    const float pulse = Spinner::wave(2 * s.phase + ring);
    broken_ring(s, (1 - 0.8f * ring / rings) * (0.8f + 0.2f * pulse), s.phase * (ring + 1), Spinner::count(arcs),
                0.25f + 0.6f * pulse);
  }
}

}  // namespace tvc::imgui
