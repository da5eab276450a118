#include "core/ui/widgets/effects.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "core/math/vec.h"
#include "core/ui/internal.h"
#include "core/ui/records.h"

namespace tvc::imgui {
namespace {

using std::cos, std::sin;

struct Canvas {
  ImDrawList& list;
  ImVec2 a, b, size;
  ImVec2 mouse;  ///< On the screen.
  float t;       ///< Seconds.

  /// The point at fractions of the width and height.
  ImVec2 at(float u, float v) const { return a + size * ImVec2(u, v); }
  ImVec2 center() const { return at(0.5f, 0.5f); }
};

ImU32 rgb(int r, int g, int b, int a = 255) { return IM_COL32(r, g, b, a); }

/// Turns the pair (u, v) by an angle.
void turn(float& u, float& v, float angle) {
  const ImVec2 turned = ImRotate({u, v}, cos(angle), sin(angle));
  u = turned.x;
  v = turned.y;
}

void squares(const Canvas& c) {
  constexpr int kColumns = 16, kRows = 9;
  const ImVec2 side = c.size / ImVec2(kColumns, kRows) * 0.9f;
  for (int cell = 0; cell < kColumns * kRows; ++cell) {
    const float u = float(cell % kColumns) / kColumns, v = float(cell / kColumns) / kRows;
    c.list.AddRectFilled(c.at(u, v), c.at(u, v) + side, rgb(200 * v, 255 * u, 100));
  }
}

void waves(const Canvas& c) {
  constexpr int kDiscs = 256, kSegments = 24;
  c.list.AddRectFilledMultiColor(c.a, c.b, rgb(30, 30, 30), rgb(30, 40, 30), rgb(90, 30, 30), rgb(120, 30, 50));
  const ImU32 light = rgb(255, 255, 255, 24), clear = rgb(255, 255, 255, 0);
  c.list.AddRectFilledMultiColor(c.a, c.at(1, 0.4f), light, light, clear, clear);
  for (const bool halo : {true, false}) {
    for (int i = 0; i < kDiscs; ++i) {
      const ImVec2 center = c.at(float(i) / (kDiscs - 1), 1) + ImVec2(0, 20 - 10 * cos(c.t - 0.05f * i) + 5 * cos(c.t));
      const float radius = 40 + 40 * sin(i / 2 + c.t);
      c.list.AddCircleFilled(center, radius + halo, halo ? rgb(255, 255, 255, 128) : rgb(255, i / 2, i / 8), kSegments);
    }
  }
  c.list.AddRect(c.a, c.b, rgb(128, 128, 128, 100));
}

void thunder_storm(const Canvas& c) {
  constexpr int kDrops = 2000;
  constexpr float kFlashTime = 0.25f;
  static float last_flash = 0;
  for (int i = 0; i < kDrops; ++i) {
    const uintptr_t key[] = {reinterpret_cast<uintptr_t>(&c.list), uintptr_t(i), uintptr_t(c.t / 4)};
    const ImGuiID hash = ImHashData(key, sizeof key);
    const ImVec2 impact = c.a + ImVec2(hash % int(c.size.x), hash % int(c.size.y));
    const float phase = std::fmod(std::fmod(hash / 777.0, 99) + c.t, 99);
    if (phase < 1) {
      const float top = impact.y - 1000 * (1 - phase);
      c.list.AddLine({impact.x, top}, {impact.x, std::min(top + 10, impact.y)}, IM_COL32_WHITE);
    } else if (phase < 1.2f) {
      c.list.AddCircle(impact, (phase - 1) * 10 + hash % 5, ImColor(1.0f, 1.0f, 1.0f, 1 - (phase - 1) * 5));
    }
  }
  if (std::rand() % 500 == 0) last_flash = c.t;
  if (c.t > last_flash) c.list.AddRectFilled(c.a, c.b, ImColor(1.0f, 1.0f, 1.0f, 1 - (c.t - last_flash) / kFlashTime));
}

void blobs(const Canvas& c) {
  constexpr int kRows = 25;
  const float k = 0.5f + 0.5f * sin(c.t);
  const std::pair<ImVec2, float> balls[] = {{c.a + ImVec2(150, 140), 1500},
                                            {c.mouse, 1087 + 200 * k},
                                            {c.a + ImVec2(40 + 200 * k, 73 + 20 * sin(5 * k)), 1650}};
  for (int row = 0; row < kRows; ++row) {
    for (ImVec2 point = c.at(0, (row + 0.5f) / kRows); point.x < c.b.x;
         point.x += std::max(2.0f, point.x * FLT_EPSILON)) {
      float field = 0;
      for (const auto& [center, strength] : balls) field += strength / std::max(1.0f, ImLengthSqr(point - center));
      if (field < 1) continue;
      field = std::min(field, 2.5f);
      c.list.AddLine(point, point + ImVec2(2, 0), rgb(239, 129, 19, field < 1.15f ? 127 : 255),
                     sin(2.3f * c.t + 0.3f * row) + field);
    }
  }
}

void racetrack(const Canvas& c) {
  constexpr int kSlices = 300, kStripe = 5;
  constexpr float kHorizon = 0.35f;
  static float scroll = 0;
  scroll += 0.5f;
  c.list.AddRectFilledMultiColor(c.a, c.at(1, kHorizon), rgb(60, 120, 220), rgb(60, 120, 220), rgb(170, 210, 250),
                                 rgb(170, 210, 250));
  c.list.AddRectFilled(c.at(0, kHorizon), c.b, rgb(40, 140, 50));
  // The point of a slice that is `side` half-widths from the middle of the road.
  const auto edge = [&](int slice, float side) {
    const float nearness = 12.0f / (slice + 12), along = slice + scroll;
    const float bend = 0.3f * sin(along / 90) * cos(along / 230) * (1 - nearness) * (1 - nearness);
    return c.at(0.5f + bend + 0.42f * side * nearness, ImLerp(kHorizon - 0.025f, 1.0f, nearness));
  };
  const ImDrawListFlags flags = std::exchange(c.list.Flags, c.list.Flags & ~ImDrawListFlags_AntiAliasedFill);
  for (int slice = kSlices; slice > 0; --slice) {
    const bool odd = int(slice + scroll) / kStripe % 2;
    const auto band = [&](float width, ImU32 color) {
      c.list.AddQuadFilled(edge(slice, -width), edge(slice, width), edge(slice - 1, width), edge(slice - 1, -width),
                           color);
    };
    band(1.15f, odd ? rgb(220, 30, 30) : IM_COL32_WHITE);
    band(1, odd ? rgb(96, 96, 96) : rgb(108, 108, 108));
  }
  c.list.Flags = flags;
}

void fill_ellipse(ImDrawList& list, ImVec2 center, ImVec2 radii, ImU32 color) {
  constexpr int kPoints = 36;
  for (int i = 0; i < kPoints; ++i)
    list.PathLineTo(center + radii * ImVec2(cos(2 * kPi * i / kPoints), sin(2 * kPi * i / kPoints)));
  list.PathFillConvex(color);
}

void googly_eyes(const Canvas& c) {
  c.list.AddRectFilled(c.a, c.b, rgb(68, 85, 102));
  for (const float side : {-50.0f, 50.0f}) {
    const ImVec2 eye = c.center() + ImVec2(side, 0), look = c.mouse - eye;
    fill_ellipse(c.list, eye, {40, 70}, IM_COL32_BLACK);
    fill_ellipse(c.list, eye, {35, 65}, IM_COL32_WHITE);
    c.list.AddCircleFilled(eye + look * std::min(1.0f, 20 * ImInvLength(look, 1)), 10, IM_COL32_BLACK);
  }
}

void disco_ball(const Canvas& c) {
  constexpr int kBands = 24, kFacets = 48;
  const ImU32 glow = rgb(70 + 25 * sin(13 * c.t), 20, 110 + 35 * sin(13 * c.t));
  c.list.AddRectFilledMultiColor(c.a, c.b, rgb(5, 5, 20), rgb(5, 5, 20), glow, glow);
  const float radius = 0.45f * std::min(c.size.x, c.size.y);
  const auto longitude = [&](float facet) { return 2 * kPi * facet / kFacets + c.t / 2; };
  const auto corner = [&](int band, int facet) {
    const float latitude = kPi * band / kBands;
    return c.center() + ImVec2(sin(latitude) * sin(longitude(facet)), -cos(latitude)) * radius;
  };
  for (int band = 0; band < kBands; ++band) {
    for (int facet = 0; facet < kFacets; ++facet) {
      const float facing = cos(longitude(facet + 0.5f));
      if (facing <= 0) continue;
      const float glitter = std::pow(0.5f + 0.5f * sin(3 * c.t + band * facet * 1.7f + facet), 6.0f);
      const float shade = 0.2f + 0.35f * facing * sin(kPi * (band + 0.5f) / kBands) + 0.5f * glitter;
      const ImVec2 quad[] = {corner(band, facet), corner(band, facet + 1), corner(band + 1, facet + 1),
                             corner(band + 1, facet)};
      c.list.AddConvexPolyFilled(quad, 4, ImColor(shade, shade, shade + 0.1f));
      c.list.AddPolyline(quad, 4, IM_COL32_BLACK, ImDrawFlags_Closed, 1);
    }
  }
}

void particles(const Canvas& c) {
  constexpr int kColumns = 17, kRows = 13;
  constexpr float kGap = 11, kEyeDistance = 300;
  constexpr std::string_view kLit[kRows] = {
      "....#............", "....#..##.##...##", "...##.#.#...#.#..", "..#.#.###.###.#..", "..#.#.#...#.#.#..",
      "..###.###.###.#..", "#...............#", ".................", "#.####...##.#.#.#", "#.#.#.#.#.#.#.#.#",
      "#.#.#.#.###.##..#", "..........#......", "........##......."};
  struct Particle {
    ImVec2 offset;
    float depth;
    int cell;
  };
  std::vector<Particle> lit;
  for (int cell = 0; cell < kColumns * kRows; ++cell) {
    if (kLit[cell / kColumns][cell % kColumns] != '#') continue;
    float x = (cell % kColumns - kColumns / 2) * kGap, y = (cell / kColumns - kRows / 2) * kGap;
    const float since_ripple = std::max(0.0f, std::fmod(c.t, 6.0f) - std::hypot(x, y) / 80);
    float z = 40 * sin(8 * since_ripple) * std::exp(-2 * since_ripple);
    turn(x, z, 0.6f * cos(c.t / 3));
    turn(x, y, 0.2f * cos(c.t / 7));
    turn(y, z, 0.4f * cos(c.t / 2));
    lit.push_back({{x, y}, 1 + z / kEyeDistance, cell});
  }
  std::ranges::sort(lit, std::greater(), &Particle::depth);
  for (const auto& [offset, depth, cell] : lit) {
    c.list.AddCircleFilled(c.center() + offset / depth, 0.8f * kGap / depth,
                           ImColor(float(cell < 103), float(cell >= 102), 3 - 2.5f * depth));
  }
}

constexpr std::pair<std::string_view, void (*)(const Canvas&)> kEffects[] = {
    {"brisel_squares", squares},        {"brisel_waves", waves},           {"tamsor_thunder_storm", thunder_storm},
    {"pelnard_blobs", blobs},           {"ostrivel_racetrack", racetrack}, {"quimbe_googly_eyes", googly_eyes},
    {"dostrin_disco_ball", disco_ball}, {"varnel_particles", particles},
};

}  // namespace

void draw_effect(const char* name, ImVec2 top_left, ImVec2 bottom_right) {
  const auto* effect = find_named(kEffects, name);
  const ImVec2 size = bottom_right - top_left;
  if (!effect || size.x < 1 || size.y < 1) return;
  ImDrawList& list = *ImGui::GetWindowDrawList();
  list.PushClipRect(top_left, bottom_right, true);
  (*effect)({list, top_left, bottom_right, size, ImGui::GetMousePos(), static_cast<float>(ImGui::GetTime())});
  list.PopClipRect();
}

}  // namespace tvc::imgui
