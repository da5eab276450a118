#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/runtime/bytes.h"

namespace tvc {

/// Allocations counted against a limit, so that a library that follows a font's word cannot be led into unbounded
/// memory. Not locked: one thread uses a budget at a time.
class BoundedHeap {
 public:
  explicit BoundedHeap(std::size_t limit) : limit_(limit) {}

  /// Null past the limit.
  void* allocate(std::size_t size);
  /// Takes null too.
  void release(void* block);
  /// Null past the limit, with `block` kept as it was.
  void* reallocate(void* block, std::size_t size);
  std::size_t used() const { return used_; }

 private:
  std::size_t limit_;
  std::size_t used_ = 0;
};

/// A picture of one glyph, with a byte of coverage for each pixel, rows from the top.
struct GlyphBitmap {
  int width = 0, height = 0;
  int left = 0;  ///< From the pen to the first column, in pixels.
  int top = 0;   ///< From the baseline down to the first row, in pixels: negative above the baseline.
  Bytes coverage;
};

/// A font file, read by FreeType. Every glyph, size and kerning comes from it; nothing of the file is read here but
/// what its glyphs' outlines cost to load: the component structure of TrueType outlines and the charstrings of
/// PostScript ones. Each face has a FreeType library and a memory budget of its own, and is locked, so that faces
/// shared by windows can be drawn from their threads.
class Typeface {
 public:
  /// Null and one log line that names `name` for bytes that FreeType takes for no scalable font, for a font without
  /// height, and for one with a glyph that loading would take without end, the one cost that FreeType does not bound:
  /// a glyph made of itself or of too many others, or a charstring that runs more than kMostCharstringOperations
  /// with its subroutines. With `refusal`, the reason goes there instead, for a caller that names the font itself.
  static std::unique_ptr<Typeface> open(Bytes file, std::string_view name, std::string* refusal = nullptr);
  ~Typeface();

  /// The glyph for a character, 0 (the font's missing glyph) when the font has none or names one that it lacks.
  unsigned glyph(char32_t character) const;
  std::size_t num_glyphs() const;
  /// What FreeType holds for the face now, in bytes: its tables, its size and the last glyph loaded.
  std::size_t memory() const;

  /// Metrics per pixel of em size. Ascent and descent are both positive, from the horizontal header.
  float ascent() const { return ascent_; }
  float descent() const { return descent_; }
  /// The em size at which ascent and descent together make one pixel. Positive: a font without height is refused.
  float ems_per_height() const { return 1 / (ascent_ + descent_); }
  float advance(unsigned glyph) const;
  /// Whether FreeType can size the face so that its ascent and descent together make `pixel_height` pixels, as Dear
  /// ImGui's font builder asks it to: not for a face whose em would then be less than a pixel.
  bool sizes_to_height(float pixel_height) const;
  /// What the font's kerning table adds between two glyphs. Positioning tables are not read.
  float kerning(unsigned left, unsigned right) const;

  /// The glyph's outline at `em_size` pixels, moved `shift` pixels to the right, without hinting. Empty for a glyph
  /// that has no outline or cannot be loaded, and for one wider or taller than `largest_side`.
  GlyphBitmap draw(unsigned glyph, float em_size, float shift, int largest_side) const;
  /// The width and height of what draw() gives without a shift, without drawing it: 0 and 0 for a glyph without
  /// outline, such as a space, and nothing for one that cannot be loaded.
  std::optional<std::pair<int, int>> size(unsigned glyph, float em_size) const;
  /// Whether FreeType renders the glyph at `em_size` pixels, as Dear ImGui's font builder has it do: not one that
  /// cannot be loaded, nor one whose outline lies beyond where a picture can reach.
  bool renders(unsigned glyph, float em_size) const;

 private:
  struct Library;

  Typeface();
  /// The glyph's outline, moved `shift` pixels, in the face's glyph slot, and the pixels that it covers: none for a
  /// glyph without outline. Nothing for one that cannot be loaded. The lock must be held.
  struct Loaded;
  std::optional<Loaded> load(unsigned glyph, float em_size, float shift) const;

  Bytes file_;
  std::unique_ptr<Library> library_;
  mutable std::mutex mutex_;
  float ems_per_unit_ = 0, ascent_ = 0, descent_ = 0;
};

}  // namespace tvc
