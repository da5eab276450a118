// What the rasteriser reads of a TrueType file, tested before it reads it: it trusts every count and offset.

#include <stb_truetype.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "core/render/glyph_atlas.h"

namespace tvc {
namespace {

constexpr std::size_t kMaxComponentDepth = 8;

/// Bounds-checked big-endian reads over one range of the file; a read past its end sets `failed`.
class Reader {
 public:
  Reader(ByteView bytes, std::size_t offset) : bytes_(bytes), at_(offset) {}

  std::uint32_t read(std::size_t size) {
    if (at_ > bytes_.size() || size > bytes_.size() - at_) {
      failed = true;
      at_ = bytes_.size();
      return 0;
    }
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < size; ++i) value = value << 8 | bytes_[at_ + i];
    at_ += size;
    return value;
  }
  std::uint16_t u16() { return static_cast<std::uint16_t>(read(2)); }
  std::int16_t s16() { return static_cast<std::int16_t>(u16()); }
  void skip(std::size_t size) {
    if (at_ > bytes_.size() || size > bytes_.size() - at_) failed = true;
    at_ += size;
  }

  bool failed = false;

 private:
  ByteView bytes_;
  std::size_t at_;
};

std::optional<ByteView> find_table(ByteView font, const char (&tag)[5]) {
  Reader directory(font, 4);
  const std::size_t tables = directory.u16();
  for (std::size_t i = 0; i < tables; ++i) {
    Reader entry(font, 12 + i * 16);
    const std::uint32_t name = entry.read(4);
    entry.skip(4);
    const std::size_t offset = entry.read(4), length = entry.read(4);
    const std::uint32_t wanted = std::uint32_t(tag[0]) << 24 | tag[1] << 16 | tag[2] << 8 | tag[3];
    if (!entry.failed && name == wanted && offset <= font.size() && length <= font.size() - offset)
      return font.subspan(offset, length);
  }
  return std::nullopt;
}

struct Font {
  enum class State : std::uint8_t { kUnknown, kVisiting, kSound, kUnsound };

  ByteView glyf;
  std::vector<std::size_t> loca;  ///< numGlyphs + 1 offsets into glyf.
  /// Components may be shared by many glyphs, and must not contain themselves.
  std::vector<State> states;
  std::vector<std::size_t> depths;
};

bool simple_glyph_is_sound(Reader& glyph, int contours) {
  std::size_t points = 0, last_start = 0;
  for (int i = 0; i < contours; ++i) {
    const std::size_t end = glyph.u16() + std::size_t{1};
    if (end <= points && i > 0) return false;
    last_start = points;
    points = end;
  }
  glyph.skip(glyph.u16());  // instructions
  std::vector<std::uint8_t> flags;
  flags.reserve(points);
  while (flags.size() < points && !glyph.failed) {
    const auto flag = static_cast<std::uint8_t>(glyph.read(1));
    std::size_t repeat = flag & 8 ? glyph.read(1) : 0;
    flags.push_back(flag);
    while (repeat-- > 0 && flags.size() < points) flags.push_back(flag);
  }
  for (std::uint8_t flag : flags) glyph.skip(flag & 2 ? 1 : flag & 16 ? 0 : 2);
  for (std::uint8_t flag : flags) glyph.skip(flag & 4 ? 1 : flag & 32 ? 0 : 2);
  // A contour that starts off the curve is begun between its first point and the next: for a last contour of one
  // point, the rasteriser reads that next point past the end of its own array.
  constexpr std::uint8_t kOnCurve = 1;
  if (!glyph.failed && contours > 0 && last_start + 1 == points && !(flags.back() & kOnCurve)) return false;
  return !glyph.failed;
}

bool outline_is_sound(Font& font, std::size_t index);

/// Each glyph is read once; a glyph that is reached again while it is read is part of a cycle.
bool glyph_is_sound(Font& font, std::size_t index) {
  if (index + 1 >= font.loca.size()) return false;
  switch (font.states[index]) {
    case Font::State::kSound:
      return true;
    case Font::State::kUnknown:
      font.states[index] = Font::State::kVisiting;
      font.states[index] = outline_is_sound(font, index) ? Font::State::kSound : Font::State::kUnsound;
      return font.states[index] == Font::State::kSound;
    default:
      return false;
  }
}

bool outline_is_sound(Font& font, std::size_t index) {
  const std::size_t start = font.loca[index], end = font.loca[index + 1];
  if (start == end) return true;  // no outline
  if (start > end || end > font.glyf.size()) return false;
  Reader glyph(font.glyf.first(end), start);
  const int contours = glyph.s16();
  const int x_min = glyph.s16(), y_min = glyph.s16(), x_max = glyph.s16(), y_max = glyph.s16();
  // The bitmap of a glyph is sized from these; an inverted box gives a negative width.
  if (glyph.failed || x_min > x_max || y_min > y_max) return false;
  if (contours >= 0) return simple_glyph_is_sound(glyph, contours);

  for (bool more = true; more;) {
    const std::uint16_t flags = glyph.u16();
    const std::size_t component = glyph.u16();
    // The rasteriser stops the program at a component placed by matching points, not by an offset.
    if (!(flags & 2)) return false;
    glyph.skip(flags & 1 ? 4 : 2);
    glyph.skip(flags & 8 ? 2 : flags & 0x40 ? 4 : flags & 0x80 ? 8 : 0);
    if (glyph.failed || !glyph_is_sound(font, component)) return false;
    // The rasteriser descends into components by recursion.
    font.depths[index] = std::max(font.depths[index], font.depths[component] + 1);
    if (font.depths[index] > kMaxComponentDepth) return false;
    more = flags & 0x20;
  }
  return true;
}

bool character_map_is_sound(ByteView file, std::size_t offset) {
  Reader header(file, offset);
  const std::uint16_t format = header.u16();
  // A map that starts at the very end would be read from the bytes after it.
  if (header.failed) return false;
  switch (format) {
    case 0: {
      const std::size_t length = header.u16();
      return !header.failed && length <= file.size() - offset;
    }
    case 6: {
      header.skip(4);
      const std::size_t first_code = header.u16(), count = header.u16();
      (void)first_code;
      header.skip(count * 2);
      return !header.failed;
    }
    case 4: {
      const std::size_t length = header.u16();
      if (offset > file.size() || length > file.size() - offset) return false;
      const ByteView table = file.subspan(offset, length);
      Reader fields(table, 6);
      const std::size_t segments = fields.u16() / 2, search_range = fields.u16(), selector = fields.u16(),
                        range_shift = fields.u16();
      // The lookup is a binary search driven by these three fields, not by the segment count.
      std::size_t power = 1, log2 = 0;
      while (power * 2 <= segments) power *= 2, ++log2;
      if (segments == 0 || search_range != 2 * power || selector != log2 || range_shift != 2 * segments - search_range)
        return false;
      const std::size_t ends = 14, starts = ends + 2 * segments + 2, deltas = starts + 2 * segments,
                        range_offsets = deltas + 2 * segments;
      if (range_offsets + 2 * segments > length) return false;
      for (std::size_t i = 0; i < segments; ++i) {
        Reader end(table, ends + 2 * i), start(table, starts + 2 * i), range(table, range_offsets + 2 * i);
        const std::size_t last = end.u16(), first = start.u16(), skip = range.u16();
        if (first > last) return false;
        if (skip != 0 && range_offsets + 2 * i + skip + 2 * (last - first) + 2 > length) return false;
      }
      return true;
    }
    case 12:
    case 13: {
      header.skip(10);
      const std::size_t groups = header.read(4);
      // Glyph ids have 16 bits. The rasteriser adds a character's place in its group to the group's first glyph, as
      // an int: a sum past 16 bits, even a negative one, is taken for a glyph and its outline read far off the font.
      constexpr std::uint32_t kLastGlyph = 0xFFFF;
      for (std::size_t i = 0; i < groups && !header.failed; ++i) {
        const std::uint32_t first = header.read(4), last = header.read(4), glyph = header.read(4);
        const std::uint32_t span = format == 12 && last > first ? last - first : 0;
        if (glyph > kLastGlyph || span > kLastGlyph - glyph) return false;
      }
      return !header.failed;
    }
    default:
      return false;  // The rasteriser stops the program at a map of another format.
  }
}

}  // namespace

bool is_sound_truetype_font(ByteView font) {
  if (!holds_all_its_tables(font)) return false;
  const auto head = find_table(font, "head"), maxp = find_table(font, "maxp"), hhea = find_table(font, "hhea"),
             hmtx = find_table(font, "hmtx"), cmap = find_table(font, "cmap");
  if (!head || !maxp || !hhea || !hmtx || !cmap) return false;
  if (head->size() < 54 || maxp->size() < 6 || hhea->size() < 36 || cmap->size() < 4) return false;
  Reader maps(*cmap, 2);
  if (cmap->size() < 4 + 8 * std::size_t{maps.u16()}) return false;

  stbtt_fontinfo info{};
  if (!stbtt_InitFont(&info, font.data(), 0) || info.numGlyphs <= 0) return false;
  const std::size_t glyphs = info.numGlyphs;
  // The scale is the height over ascent less descent: a negative one gives bitmaps of negative width.
  if (Reader(*hhea, 4).s16() <= Reader(*hhea, 6).s16()) return false;
  const std::size_t metrics = Reader(*hhea, 34).u16();
  if (metrics == 0 || metrics > glyphs || hmtx->size() < 4 * metrics + 2 * (glyphs - metrics)) return false;
  if (!character_map_is_sound(font, static_cast<std::size_t>(info.index_map))) return false;
  // CFF outlines are programs for an interpreter, which is not followed here.
  if (info.cff.size != 0) return true;

  const auto loca = find_table(font, "loca"), glyf = find_table(font, "glyf");
  const bool wide = info.indexToLocFormat == 1;
  if (!loca || !glyf || info.indexToLocFormat > 1 || loca->size() < (glyphs + 1) * (wide ? 4 : 2)) return false;
  Font outlines{.glyf = *glyf,
                .loca = {},
                .states = std::vector(glyphs, Font::State::kUnknown),
                .depths = std::vector<std::size_t>(glyphs)};
  Reader offsets(*loca, 0);
  for (std::size_t i = 0; i <= glyphs; ++i) outlines.loca.push_back(wide ? offsets.read(4) : offsets.u16() * 2u);
  for (std::size_t i = 0; i < glyphs; ++i) {
    if (!glyph_is_sound(outlines, i)) return false;
  }
  return true;
}

}  // namespace tvc
