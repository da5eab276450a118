#include "core/ui/vector/rasterizer.h"

#include <algorithm>

namespace tvc::nvg {
namespace {

constexpr int kMaxStripTiles = 16;

}  // namespace

void Rasterizer::resize(int width, int height) {
  width_ = width;
  height_ = height;
  const int tiles = width / kTile + 1;  // An edge in the last column spills into the next.
  stride_ = tiles * kTile;
  cells_.assign(stride_ * kTile, 0);
  touched_.assign(tiles, false);
}

void Rasterizer::rasterize(std::span<const Edge> edges, vec2 scale, const Sink& sink) {
  collect(edges, scale);
  for (int top = 0; top < height_ && !(waiting_.empty() && active_.empty()); top += kTile) {
    for (; !waiting_.empty() && waiting_.back().top < top + kTile; waiting_.pop_back()) {
      active_.push_back(waiting_.back());
    }
    if (active_.empty()) continue;
    for (const Slope& slope : active_) add_to_band(slope, top);
    std::erase_if(active_, [&](const Slope& slope) { return slope.bottom <= top + kTile; });
    sweep_band(top, sink);
  }
}

void Rasterizer::collect(std::span<const Edge> edges, vec2 scale) {
  waiting_.clear();
  active_.clear();
  for (const Edge& edge : edges) {
    vec2 a(edge.from.x * scale.x, edge.from.y * scale.y), b(edge.to.x * scale.x, edge.to.y * scale.y);
    const float winding = a.y < b.y ? 1 : -1;
    if (winding < 0) std::swap(a, b);
    if (!is_finite(a) || !is_finite(b) || a.y == b.y || b.y <= 0 || a.y >= height_) continue;
    waiting_.push_back({a.y, b.y, a.x, (double{b.x} - a.x) / (double{b.y} - a.y), winding});
  }
  std::sort(waiting_.begin(), waiting_.end(), [](const Slope& a, const Slope& b) { return a.top > b.top; });
}

void Rasterizer::add_to_band(const Slope& slope, int band_top) {
  const float end = std::min<float>(slope.bottom, band_top + kTile);
  for (float y = std::max<float>(slope.top, band_top); y < end;) {
    const int row = static_cast<int>(y);
    const float next = std::min<float>(row + 1, end);
    const float a = slope.x + (double{y} - slope.top) * slope.x_per_y;
    const float b = slope.x + (double{next} - slope.top) * slope.x_per_y;
    add_to_row(&cells_[(row - band_top) * stride_], std::min(a, b), std::max(a, b), (next - y) * slope.winding);
    y = next;
  }
}

void Rasterizer::add_to_row(float* cells, float left, float right, float height) {
  if (left >= width_) return;
  if (right <= 0 || left == right) return add_to_cell(cells, std::max(left, 0.0f), height);
  const float run = right - left, end = std::min<float>(right, width_);
  if (left < 0) add_to_cell(cells, 0, height * (-left / run));
  for (float x = std::max(left, 0.0f); x < end;) {
    const float next = std::min(std::floor(x) + 1, end);
    add_to_cell(cells, (x + next) / 2, height * ((next - x) / run));
    x = next;
  }
}

void Rasterizer::add_to_cell(float* cells, float x, float height) {
  const int column = std::min(static_cast<int>(x), width_ - 1);
  const float spill = height * (x - column);
  cells[column] += height - spill;
  cells[column + 1] += spill;
  touched_[column / kTile] = touched_[(column + 1) / kTile] = true;
}

void Rasterizer::sweep_band(int band_top, const Sink& sink) {
  float sums[kTile] = {};
  const int tiles = touched_.size();
  for (int first = 0, end = 0; first < tiles; first = end) {
    const bool varies = touched_[first];
    const int limit = varies ? std::min(first + kMaxStripTiles, tiles) : tiles;
    end = std::find(touched_.data() + first, touched_.data() + limit, !varies) - touched_.data();
    const int x = first * kTile, width = (end - first) * kTile;
    if (sum_into_mask(x, varies ? width : 1, sums))
      sink(Box{static_cast<float>(x), static_cast<float>(band_top), static_cast<float>(width), kTile}, mask_);
  }
  std::ranges::fill(touched_, false);
}

bool Rasterizer::sum_into_mask(int x, int width, float* sums) {
  mask_.width = width;
  mask_.height = kTile;
  mask_.coverage.resize(width * kTile);
  std::uint8_t* out = mask_.coverage.data();
  int any = 0;
  for (int row = 0; row < kTile; ++row) {
    float* cells = &cells_[row * stride_ + x];
    float sum = sums[row];
    for (int column = 0; column < width; ++column) {
      sum += cells[column];
      cells[column] = 0;
      const float area = sum < 0 ? -sum : sum;
      const int byte = area >= 1 ? 255 : static_cast<int>(area * 255 + 0.5f);
      any |= * out++ = antialias_ ? byte : byte >= 128 ? 255 : 0;
    }
    sums[row] = sum;
  }
  return any != 0;
}

}  // namespace tvc::nvg
