// The spinners that are made of bars, wheels and orbits.

#include <algorithm>

#include "core/ui/spinners.h"
#include "core/ui/widgets/spinner.h"

namespace tvc::imgui {
namespace {

constexpr float kTurn = Spinner::kTurn;

/// An ellipse of a given flatness, as a function of the angle along it.
auto orbit(float tilt, float flatness) {
  return [=](float angle) {
    return ImRotate({std::cos(angle), flatness * std::sin(angle)}, std::cos(tilt), std::sin(tilt));
  };
}

}  // namespace

void imspinner_SpinnerLemniscate(const char* label, float radius, float thickness, const float* rgba, float speed,
                                 float angle) {
  const Spinner s(label, radius, thickness, rgba, speed);
  if (!s) return;
  constexpr int kPieces = 32;
  const auto point = [&](float along) {
    const float t = s.phase + bounded(angle, -kTurn, kTurn) * along;
    return ImVec2(std::cos(t), std::sin(2 * t) / 2);
  };
  for (float i = 1; i <= kPieces; ++i) s.line(point((i - 1) / kPieces), point(i / kPieces), s.thickness * i / kPieces);
}

void imspinner_SpinnerClock(const char* label, float radius, float thickness, const float* rgba,
                            const float* background, float speed) {
  const Spinner s(label, radius, thickness, rgba, speed);
  if (!s) return;
  s.in(background).arc(1, 0, kTurn, s.thickness);
  s.line({}, Spinner::polar(s.phase, 0.8f), s.thickness);
  s.line({}, Spinner::polar(s.phase / 12, 0.5f), s.thickness);
  s.dot({}, s.thickness);
}

void imspinner_SpinnerFadeBars(const char* label, float width, const float* rgba, float speed, size_t bars,
                               bool scale) {
  const Spinner s(label, width / 2, 0, rgba, speed);
  if (!s) return;
  const int count = Spinner::count(bars);
  for (int i = 0; i < count; ++i) {
    const float x = Spinner::across(i, count), level = 0.2f + 0.8f * Spinner::wave(s.phase - kPi * i / count);
    const float height = scale ? level : 1;
    s.line({x, -height}, {x, height}, 1.2f * s.radius / count, level);
  }
}

void imspinner_SpinnerRotateGear(const char* label, float radius, float thickness, const float* rgba, float speed,
                                 size_t pins) {
  const Spinner s(label, radius, thickness, rgba, speed);
  if (!s) return;
  const int count = Spinner::count(pins);
  if (count > 0) s.arc(0.65f, 0, kTurn, s.thickness);
  for (int i = 0; i < count; ++i) {
    const ImVec2 out = Spinner::polar(s.phase + kTurn * i / count);
    s.line(out * 0.65f, out, 2 * s.radius / std::max(count, 6));
  }
}

void imspinner_SpinnerAtom(const char* label, float radius, float thickness, const float* rgba, float speed,
                           int orbits) {
  const Spinner s(label, radius, thickness, rgba, speed);
  if (!s) return;
  const int count = Spinner::count(orbits, Spinner::kMaxLayers);
  if (count > 0) s.dot({}, 1.5f * s.thickness);
  for (int i = 0; i < count; ++i) {
    const auto point = orbit(kPi * i / count, 0.35f);
    s.loop(point, s.thickness / 2, 0.5f);
    s.dot(point(s.phase + kTurn * i / count), 1.2f * s.thickness);
  }
}

void imspinner_SpinnerRotatedAtom(const char* label, float radius, float thickness, const float* rgba, float speed,
                                  int orbits) {
  const Spinner s(label, radius, thickness, rgba, speed);
  if (!s) return;
  const int count = Spinner::count(orbits, Spinner::kMaxLayers);
  for (int i = 0; i < count; ++i)
    s.loop(orbit(s.phase / 2 + kPi * i / count, 0.2f + 0.4f * Spinner::wave(s.phase + i)), s.thickness, 1);
}

void imspinner_SpinnerBarChartSine(const char* label, float radius, float thickness, const float* rgba, float speed,
                                   int bars, int mode) {
  const Spinner s(label, radius, thickness, rgba, speed);
  if (!s) return;
  const int count = Spinner::count(bars);
  for (int i = 0; i < count; ++i) {
    const float x = Spinner::across(i, count), level = 0.15f + 0.85f * Spinner::wave(s.phase - kTurn * i / count);
    s.line({x, mode ? level : 1}, {x, mode ? -level : 1 - 2 * level}, s.thickness);
  }
}

void imspinner_SpinnerFluid(const char* label, float radius, const float* rgba, float speed, int bars) {
  const Spinner s(label, radius, 0, rgba, speed);
  if (!s) return;
  const int count = Spinner::count(bars);
  for (int i = 0; i < count; ++i) {
    const float y = Spinner::across(i, count), t = s.phase + 2 * i;
    s.line({-1 + 0.9f * Spinner::wave(t), y}, {0.1f + 0.9f * Spinner::wave(t + 1), y}, 1.4f * s.radius / count);
  }
}

void imspinner_SpinnerRotateWheel(const char* label, float radius, float thickness, const float* rim_rgba,
                                  const float* spoke_rgba, float speed, int pins) {
  const Spinner s(label, radius, thickness, rim_rgba, speed);
  if (!s) return;
  const int count = Spinner::count(pins);
  if (count == 0) return;
  for (int i = 0; i < count; ++i) {
    const ImVec2 out = Spinner::polar(s.phase + kTurn * i / count);
    s.in(spoke_rgba).line(out * 0.2f, out, s.thickness);
  }
  for (const float ring : {0.2f, 1.0f}) s.arc(ring, 0, kTurn, s.thickness);
}

}  // namespace tvc::imgui
