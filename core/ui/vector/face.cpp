#include "core/ui/vector/face.h"

#include <stb_truetype.h>

#include <algorithm>
#include <numeric>

#include "core/render/glyph_atlas.h"
#include "core/runtime/text.h"
#include "core/ui/vector/Roboto-Bold.ttf.h"
#include "core/ui/vector/Roboto-Regular.ttf.h"

namespace tvc::nvg {
namespace {

constexpr int kMaxGlyphSide = 900;
/// The least that TrueType allows.
constexpr float kMinUnitsPerEm = 16;

/// A bell curve over -reach to reach that sums to 1.
std::vector<float> blur_weights(float blur, int reach) {
  std::vector<float> weights;
  for (int i = -reach; i <= reach; ++i) weights.push_back(std::exp(-2 * i * i / (blur * blur)));
  const float total = std::accumulate(weights.begin(), weights.end(), 0.0f);
  for (float& weight : weights) weight /= total;
  return weights;
}

/// Blurs the rows and makes them the columns, so that doing it twice blurs both ways.
Mask blur_and_transpose(const Mask& mask, const std::vector<float>& weights) {
  const int reach = weights.size() / 2;
  Mask result{mask.height, mask.width, Bytes(mask.coverage.size())};
  for (int y = 0; y < mask.height; ++y) {
    const std::uint8_t* row = &mask.coverage[y * mask.width];
    for (int x = 0; x < mask.width; ++x) {
      float sum = 0.5f;
      const int end = std::min(x + reach + 1, mask.width);
      for (int i = std::max(x - reach, 0); i < end; ++i) sum += row[i] * weights[i - x + reach];
      result.coverage[x * result.width + y] = static_cast<std::uint8_t>(sum);
    }
  }
  return result;
}

}  // namespace

Face::Face() : info_(std::make_unique<stbtt_fontinfo>()) {}
Face::~Face() = default;

std::unique_ptr<Face> Face::from(Bytes file) {
  std::unique_ptr<Face> face(new Face);
  face->file_ = std::move(file);
  stbtt_fontinfo* info = face->info_.get();
  if (!is_sound_truetype_font(face->file_) || !stbtt_InitFont(info, face->file_.data(), 0)) return nullptr;
  face->ems_per_unit_ = stbtt_ScaleForMappingEmToPixels(info, 1);
  if (face->ems_per_unit_ > 1 / kMinUnitsPerEm) return nullptr;
  int ascent = 0, descent = 0;
  stbtt_GetFontVMetrics(info, &ascent, &descent, nullptr);
  face->ascent_ = ascent * face->ems_per_unit_;
  face->descent_ = -descent * face->ems_per_unit_;
  return face;
}

const Face& Face::regular() {
  static const auto face = from(to_bytes(as_bytes(embedded::Roboto_Regular_ttf)));
  return *face;
}

const Face& Face::bold() {
  static const auto face = from(to_bytes(as_bytes(embedded::Roboto_Bold_ttf)));
  return *face;
}

TextLine Face::set(std::string_view text, float size, float spacing) const {
  const float scale = size * ems_per_unit_;
  TextLine line;
  for (wchar_t character : utils::utf8_to_wide(text)) {
    int glyph = stbtt_FindGlyphIndex(info_.get(), character < L' ' ? L' ' : character);
    // The character map may name glyphs that the font lacks; their metrics would be read beyond the table.
    if (glyph < 0 || glyph >= info_->numGlyphs) glyph = 0;
    if (!line.items.empty()) {
      line.width += spacing + scale * stbtt_GetGlyphKernAdvance(info_.get(), line.items.back().glyph, glyph);
    }
    line.items.push_back({glyph, line.width});
    int advance = 0;
    stbtt_GetGlyphHMetrics(info_.get(), glyph, &advance, nullptr);
    line.width += advance * scale;
  }
  return line;
}

GlyphPicture Face::draw(const Glyph& glyph) const {
  constexpr float kStep = 1.0f / Glyph::kSubpixels;
  const float scale = glyph.size * kStep * ems_per_unit_, shift = glyph.shift * kStep, blur = glyph.blur * kStep;
  int left = 0, top = 0, right = 0, bottom = 0;
  stbtt_GetGlyphBitmapBoxSubpixel(info_.get(), glyph.index, scale, scale, shift, 0, &left, &top, &right, &bottom);
  const int width = right - left, height = bottom - top;
  if (std::min(width, height) < 0 || std::max(width, height) > kMaxGlyphSide) return {};

  const int reach = static_cast<int>(std::ceil(1.5f * blur)), border = reach + 1;
  Mask mask{width + 2 * border, height + 2 * border, {}};
  mask.coverage.resize(mask.width * mask.height);
  stbtt_MakeGlyphBitmapSubpixel(info_.get(), &mask.coverage[border * mask.width + border], width, height, mask.width,
                                scale, scale, shift, 0, glyph.index);
  if (reach > 0) {
    const std::vector<float> weights = blur_weights(blur, reach);
    mask = blur_and_transpose(blur_and_transpose(mask, weights), weights);
  }
  return {std::move(mask), vec2(left - border, top - border)};
}

}  // namespace tvc::nvg
