#pragma once

#include <cmath>
#include <cstdint>

#include "core/math/vec.h"
#include "core/ui/internal.h"

namespace tvc::imgui {

/// The item that a busy indicator takes up, and the few shapes from which all of them are drawn. Places are fractions
/// of the radius from the centre, sizes are pixels, and angles are radians, clockwise from the right.
class Spinner {
 public:
  static constexpr float kTurn = 2 * kPi;
  /// The most repetitions of a shape, and of whole sets of them.
  static constexpr int kMaxCount = 64, kMaxLayers = 8;

  /// Adds the item.
  Spinner(const char* label, float radius, float thickness, const float* rgba, float speed,
          Caller caller = Caller::current());
  /// Whether there is anything to draw.
  explicit operator bool() const { return list_; }

  /// A caller's count within 0 and `most`. An unsigned one that was negative is 0.
  static int count(std::int64_t wanted, int most = kMaxCount) { return wanted < 0 ? 0 : wanted > most ? most : wanted; }
  static ImVec2 polar(float angle, float distance = 1) { return ImVec2(std::cos(angle), std::sin(angle)) * distance; }
  /// Goes from 0 to 1 and back in a turn.
  static float wave(float angle) { return 0.5f - 0.5f * std::cos(angle); }
  /// Goes from 0 to 1 again and again.
  static float saw(float x) { return x - std::floor(x); }
  /// The middle of one of `count` equal places between -1 and 1.
  static float across(int index, int count) { return (2 * index + 1.0f) / count - 1; }

  /// A copy that draws in another colour, or nothing for null.
  Spinner in(const float* rgba) const;

  void dot(ImVec2 at, float size, float opacity = 1) const;
  void line(ImVec2 from, ImVec2 to, float width, float opacity = 1) const;
  void arc(float distance, float from, float sweep, float width, float opacity = 1) const;
  /// An arc whose width is `width_at(fraction of its sweep)`.
  template <typename Width>
  void tapered_arc(float distance, float from, float sweep, Width width_at) const {
    constexpr int kPieces = 32;
    for (float i = 0; i < kPieces; ++i) {
      line(polar(from + sweep * i / kPieces, distance), polar(from + sweep * (i + 1.3f) / kPieces, distance),
           width_at((i + 0.5f) / kPieces));
    }
  }
  /// The closed curve of `point_at(angle)`.
  template <typename Point>
  void loop(Point point_at, float width, float opacity) const {
    constexpr int kPieces = 40;
    for (int i = 0; i < kPieces; ++i) list_->PathLineTo(on_screen(point_at(kTurn * i / kPieces)));
    list_->PathStroke(color(opacity), ImDrawFlags_Closed, width);
  }

  float radius, thickness;
  float phase = 0;  ///< The time, times the speed.

 private:
  ImVec2 on_screen(ImVec2 place) const { return center_ + place * radius; }
  ImU32 color(float opacity) const { return ImGui::GetColorU32(color_ * ImVec4(1, 1, 1, opacity)); }

  ImDrawList* list_ = nullptr;
  ImVec2 center_;
  ImVec4 color_;
};

}  // namespace tvc::imgui
