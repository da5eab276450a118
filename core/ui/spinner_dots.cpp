// The spinners that are made of dots and balls.

#include <algorithm>

#include "core/ui/spinners.h"
#include "core/ui/widgets/spinner.h"

namespace tvc::imgui {
namespace {

constexpr float kTurn = Spinner::kTurn;

}  // namespace

void imspinner_SpinnerGooeyBalls(const char* label, float radius, const float* rgba, float speed) {
  const Spinner s(label, radius, 0, rgba, speed);
  if (!s) return;
  const float apart = Spinner::wave(s.phase);
  const ImVec2 offset(0.6f * apart, 0);
  s.line(offset * -1, offset, s.radius * std::max(0.0f, 1 - 1.3f * apart));
  for (const float side : {-1, 1}) s.dot(offset * side, s.radius * (0.65f - 0.27f * apart));
}

void imspinner_SpinnerRotateGooeyBalls(const char* label, float radius, float thickness, const float* rgba, float speed,
                                       int balls) {
  const Spinner s(label, radius, thickness, rgba, speed);
  if (!s) return;
  const int count = Spinner::count(balls);
  for (int i = 0; i < count; ++i)
    s.dot(Spinner::polar(s.phase + Spinner::wave(s.phase / 2) * kTurn * i / count), s.thickness);
}

void imspinner_SpinnerDots(const char* label, float radius, float thickness, const float* rgba, float* next_dot,
                           float speed, int dots) {
  const Spinner s(label, radius, thickness, rgba, speed);
  if (!s) return;
  const int count = Spinner::count(dots);
  if (count == 0) return;
  const float step = ImGui::GetIO().DeltaTime * pixels(speed) / kTurn;
  const float head = Spinner::saw(pixels(next_dot ? *next_dot : 0) / count + step);
  if (next_dot) *next_dot = head * count;
  for (int i = 0; i < count; ++i) {
    const float place = 1.0f * i / count, swell = std::pow(Spinner::wave(kTurn * (place - head) + kPi), 4.0f);
    s.dot(Spinner::polar(kTurn * place), s.thickness * (0.45f + 0.55f * swell));
  }
}

void imspinner_SpinnerIncDots(const char* label, float radius, float thickness, const float* rgba, float speed,
                              size_t dots) {
  const Spinner s(label, radius, thickness, rgba, speed);
  if (!s) return;
  const int count = Spinner::count(dots);
  for (int i = 0; i < count; ++i)
    s.dot(Spinner::polar(kTurn * i / count), s.thickness, Spinner::saw(1.0f * i / count - s.phase / kTurn));
}

void imspinner_SpinnerBounceDots(const char* label, float radius, float thickness, const float* rgba, float speed,
                                 size_t dots) {
  const Spinner s(label, radius, thickness, rgba, speed);
  if (!s) return;
  const int count = Spinner::count(dots);
  for (int i = 0; i < count; ++i)
    s.dot({Spinner::across(i, count), -0.6f * std::max(0.0f, std::sin(s.phase - kPi * i / count))}, s.thickness);
}

void imspinner_SpinnerIncScaleDots(const char* label, float radius, float thickness, const float* rgba, float speed,
                                   size_t dots) {
  const Spinner s(label, radius, thickness, rgba, speed);
  if (!s) return;
  const int count = Spinner::count(dots);
  for (int i = 0; i < count; ++i)
    s.dot(Spinner::polar(kTurn * i / count), s.thickness * Spinner::saw(1.0f * i / count - s.phase / kTurn));
}

void imspinner_SpinnerDnaDots(const char* label, float radius, float thickness, const float* rgba, float speed,
                              float lines, float delta, bool mode) {
  const Spinner s(label, radius, thickness, rgba, speed);
  if (!s) return;
  const int count = bounded(lines, 0, Spinner::kMaxCount);
  for (int i = 0; i < count; ++i) {
    for (const float strand : {0.0f, kPi}) {
      const ImVec2 around = Spinner::polar(s.phase + pixels(delta) * i + strand);
      const float along = Spinner::across(i, count), nearness = 0.7f + 0.3f * around.x;
      s.dot(mode ? ImVec2(0.6f * around.y, along) : ImVec2(along, 0.6f * around.y), s.thickness * nearness, nearness);
    }
  }
}

void imspinner_SpinnerBounceBall(const char* label, float radius, float thickness, const float* rgba, float speed,
                                 int dots, bool shadow) {
  const Spinner s(label, radius, thickness, rgba, speed);
  if (!s) return;
  const int count = Spinner::count(dots);
  for (int i = 0; i < count; ++i) {
    const float x = Spinner::across(i, count), height = std::abs(std::sin(s.phase + i)), size = s.thickness / s.radius;
    const float spread = size * (1.2f - 0.7f * height);
    if (shadow) s.line({x - spread, 1}, {x + spread, 1}, 2, 0.4f);
    s.dot({x, (1 - size) * (1 - 2 * height)}, s.thickness);
  }
}

void imspinner_SpinnerPointsArcBounce(const char* label, float radius, float thickness, const float* rgba, float speed,
                                      size_t points, int circles, float rotation_speed) {
  const Spinner s(label, radius, thickness, rgba, speed);
  if (!s) return;
  const int count = Spinner::count(points), rings = Spinner::count(circles, Spinner::kMaxLayers);
  const float turned = std::fmod(ImGui::GetTime() * pixels(rotation_speed), kTurn);
  for (int ring = 0; ring < rings; ++ring) {
    const float fan = kTurn * (0.25f + 0.75f * Spinner::wave(s.phase + ring));
    for (int i = 0; i < count; ++i)
      s.dot(Spinner::polar(turned + ring + fan * i / count, 1 - 0.8f * ring / rings), s.thickness);
  }
}

void imspinner_SpinnerHerbertBalls3D(const char* label, float radius, float thickness, const float* rgba, float speed) {
  const Spinner s(label, radius, thickness, rgba, speed);
  if (!s) return;
  s.dot({0, -0.35f + 0.15f * std::sin(3 * s.phase)}, s.thickness);
  for (int i = 0; i < 3; ++i) {
    const ImVec2 around = Spinner::polar(s.phase + kTurn * i / 3);
    s.dot({0.8f * around.x, 0.3f + 0.3f * around.y}, s.thickness * (1 + 0.4f * around.y), 0.7f + 0.3f * around.y);
  }
}

}  // namespace tvc::imgui
