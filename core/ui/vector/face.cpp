#include "core/ui/vector/face.h"

#include <algorithm>
#include <numeric>

#include "core/runtime/text.h"
#include "core/ui/vector/Roboto-Bold.ttf.h"
#include "core/ui/vector/Roboto-Regular.ttf.h"

namespace tvc::nvg {
namespace {

constexpr int kMaxGlyphSide = 900;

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

Face::~Face() = default;

std::unique_ptr<Face> Face::from(Bytes file, std::string_view name) {
  auto typeface = Typeface::open(std::move(file), name);
  return typeface ? std::unique_ptr<Face>(new Face(std::move(typeface))) : nullptr;
}

const Face& Face::regular() {
  static const auto face = from(to_bytes(as_bytes(embedded::Roboto_Regular_ttf)), "Roboto Regular");
  return *face;
}

const Face& Face::bold() {
  static const auto face = from(to_bytes(as_bytes(embedded::Roboto_Bold_ttf)), "Roboto Bold");
  return *face;
}

TextLine Face::set(std::string_view text, float size, float spacing) const {
  TextLine line;
  for (wchar_t character : utils::utf8_to_wide(text)) {
    const unsigned glyph = typeface_->glyph(character < L' ' ? L' ' : character);
    if (!line.items.empty()) line.width += spacing + size * typeface_->kerning(line.items.back().glyph, glyph);
    line.items.push_back({static_cast<int>(glyph), line.width});
    line.width += size * typeface_->advance(glyph);
  }
  return line;
}

GlyphPicture Face::draw(const Glyph& glyph) const {
  constexpr float kStep = 1.0f / Glyph::kSubpixels;
  const float blur = glyph.blur * kStep;
  const GlyphBitmap picture = typeface_->draw(glyph.index, glyph.size * kStep, glyph.shift * kStep, kMaxGlyphSide);
  if (picture.coverage.empty()) return {};

  const int reach = static_cast<int>(std::ceil(1.5f * blur)), border = reach + 1;
  Mask mask{picture.width + 2 * border, picture.height + 2 * border, {}};
  mask.coverage.resize(mask.width * mask.height);
  for (int row = 0; row < picture.height; ++row) {
    std::copy_n(&picture.coverage[row * picture.width], picture.width,
                &mask.coverage[(border + row) * mask.width + border]);
  }
  if (reach > 0) {
    const std::vector<float> weights = blur_weights(blur, reach);
    mask = blur_and_transpose(blur_and_transpose(mask, weights), weights);
  }
  return {std::move(mask), vec2(picture.left - border, picture.top - border)};
}

}  // namespace tvc::nvg
