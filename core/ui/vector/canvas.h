#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/ui/vector/compositor.h"
#include "core/ui/vector/outline.h"

namespace tvc::nvg {

/// Which point of a text is put at the given position: one bit of each row. Without any it is left and baseline.
enum Align {
  kAlignLeft = 1,
  kAlignCentre = 2,
  kAlignRight = 4,

  kAlignTop = 8,
  kAlignMiddle = 16,
  kAlignBottom = 32,
  kAlignBaseline = 64,
};

// The faces that the widgets ask for.
inline constexpr char kBodyFace[] = "sans";
inline constexpr char kBoldFace[] = "sans-bold";
inline constexpr char kIconFace[] = "icons";

struct TextStyle {
  std::string face = kBodyFace;
  float size = 16;
  int align = kAlignLeft | kAlignBaseline;
  float blur = 0;
  float letter_spacing = 0;
  float line_height = 1;  ///< As a multiple of the face's own.
};

/// Records the fills, strokes and texts of a frame, and draws them when it ends. Outside a frame nothing is recorded.
class Canvas {
 public:
  /// What save() keeps.
  struct State {
    Transform transform;
    Paint fill = Paint::solid({1, 1, 1, 1});  ///< Of fills and text.
    TextStyle text;
    std::optional<Box> scissor;  ///< In the frame's units, whatever the transform.
  };

  Canvas(std::unique_ptr<Backend> backend, bool antialias);
  Canvas(const Canvas&) = delete;

  bool is_current() const { return compositor_.backend().is_current(); }

  /// Drops what was recorded and resets the state. `pixel_ratio`, pixels per unit, decides how finely text is drawn.
  void begin_frame(int width, int height, float pixel_ratio);
  void end_frame();

  State& state() { return state_; }
  void save();
  /// Does nothing without a save() to match.
  void restore();
  /// Applies `inner` to points before the present transform.
  void transform(const Transform& inner) { state_.transform = state_.transform * inner; }

  Path& path() { return path_; }
  /// Empties the path and returns it.
  Path& begin_path();
  /// Fills the path. The paint stays, for text.
  void fill(const Paint& paint);
  void fill(const vec4& color) { fill(Paint::solid(color)); }
  /// The pen's width grows with the transform.
  void stroke(const vec4& color, Pen pen);

  /// False, with a log line that names `source`, for bytes that are no font. A name that is taken goes to the new face.
  bool add_face(const std::string& name, Bytes file, std::string_view source);
  bool has_face(const std::string& name) const { return names_.contains(name); }
  /// The text in the present style, before alignment.
  TextLine set_text(std::string_view text) const;
  /// From the face's ascent to its descent, and as wide as the text advances. It is not transformed.
  Box text_bounds(vec2 position, std::string_view text) const { return align(position, set_text(text)); }
  void text(vec2 position, std::string_view text);
  void text(vec2 position, std::string_view text, const vec4& color);

 private:
  const Face& face() const;
  Box align(vec2 position, const TextLine& line) const;
  void record(const Paint& paint, Edges edges, std::vector<PlacedGlyph> glyphs);

  std::vector<std::unique_ptr<Face>> faces_;
  std::map<std::string, const Face*> names_;
  Compositor compositor_;
  bool antialias_;

  State state_;
  std::vector<State> saved_;
  std::size_t saves_refused_ = 0;
  Path path_{state_.transform};

  std::optional<Box> frame_;
  float pixel_ratio_ = 1;
  std::vector<Layer> layers_;
  std::size_t recorded_bytes_ = 0;
};

/// Saves the canvas's state, and restores it at the end of the scope.
class SavedState {
 public:
  explicit SavedState(Canvas& canvas) : canvas_(canvas), state_(canvas.state()) {}
  SavedState(const SavedState&) = delete;
  ~SavedState() { canvas_.state() = std::move(state_); }

 private:
  Canvas& canvas_;
  Canvas::State state_;
};

}  // namespace tvc::nvg
