#include "core/mesh/voxelizer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace tvc {
namespace {

// Everything here is measured in cells, so a cell is the unit cube around a point with whole coordinates.
using Point = std::array<double, 3>;
using Triangle = std::array<Point, 3>;

/// Beyond this a float no longer tells neighbouring cells apart.
constexpr double kMaxCoordinate = 1 << 24;

/// A box of cells, both ends included.
struct CellRange {
  std::array<int64_t, 3> low, high;

  int64_t length(int axis) const { return high[axis] - low[axis] + 1; }
  double volume() const { return static_cast<double>(length(0)) * length(1) * length(2); }
};

Point difference(const Point& a, const Point& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
double dot(const Point& a, const Point& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
Point cross(const Point& a, const Point& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

/// A triangle's shadows on the thirteen axes that can separate it from an axis-aligned box.
class OverlapTest {
 public:
  explicit OverlapTest(const Triangle& t) {
    size_t count = 0;
    const auto add = [&](const Point& axis) {
      const auto [low, high] = std::minmax({dot(axis, t[0]), dot(axis, t[1]), dot(axis, t[2])});
      shadows_[count++] = {axis, low, high};
    };
    add(cross(difference(t[1], t[0]), difference(t[2], t[0])));
    for (const Point& axis : {Point{1, 0, 0}, Point{0, 1, 0}, Point{0, 0, 1}}) {
      add(axis);
      for (int edge = 0; edge < 3; ++edge) add(cross(axis, difference(t[(edge + 1) % 3], t[edge])));
    }
  }

  bool touches(const Point& center, const Point& half) const {
    return std::ranges::all_of(shadows_, [&](const Shadow& s) {
      const double middle = dot(s.axis, center);
      const double reach = dot({std::abs(s.axis[0]), std::abs(s.axis[1]), std::abs(s.axis[2])}, half);
      return s.low <= middle + reach && s.high >= middle - reach;
    });
  }

 private:
  struct Shadow {
    Point axis;
    double low, high;
  };
  std::array<Shadow, 13> shadows_;
};

class Voxelizer {
 public:
  Voxelizer(const vec3& size, float precision) : size_{size.x, size.y, size.z} {
    for (int axis = 0; axis < 3; ++axis) reach_[axis] = 0.5 + std::max(precision, 0.0f) / size_[axis];
  }

  std::optional<std::vector<Voxel>> run(std::span<const VoxelTriangle> triangles) {
    if (!plan_grid(triangles)) return std::nullopt;
    for (const VoxelTriangle& triangle : triangles) {
      const Triangle corners = in_cells(triangle);
      visit(*cells_near(corners), OverlapTest(corners), triangle.uv);
    }
    if (voxels_.size() > kMaxVoxels) return std::nullopt;
    return std::move(voxels_);
  }

 private:
  Triangle in_cells(const VoxelTriangle& triangle) const {
    Triangle result;
    std::ranges::transform(triangle.corners, result.begin(), [&](const vec3& p) {
      return Point{p.x / size_[0], p.y / size_[1], p.z / size_[2]};
    });
    return result;
  }

  /// The cells that reach the triangle's bounding box; nothing when they cannot be numbered.
  std::optional<CellRange> cells_near(const Triangle& t) const {
    CellRange range;
    for (int axis = 0; axis < 3; ++axis) {
      for (const Point& p : t) {
        if (!(std::abs(p[axis]) + reach_[axis] < kMaxCoordinate)) return std::nullopt;
      }
      const auto [low, high] = std::minmax({t[0][axis], t[1][axis], t[2][axis]});
      range.low[axis] = static_cast<int64_t>(std::ceil(low - reach_[axis]));
      range.high[axis] = static_cast<int64_t>(std::floor(high + reach_[axis]));
    }
    return range;
  }

  bool plan_grid(std::span<const VoxelTriangle> triangles) {
    for (size_t i = 0; i < triangles.size(); ++i) {
      const std::optional<CellRange> range = cells_near(in_cells(triangles[i]));
      if (!range) return false;
      if (i == 0) grid_ = *range;
      for (int axis = 0; axis < 3; ++axis) {
        grid_.low[axis] = std::min(grid_.low[axis], range->low[axis]);
        grid_.high[axis] = std::max(grid_.high[axis], range->high[axis]);
      }
    }
    if (grid_.volume() > kMaxVoxelGridCells) return false;
    taken_.resize(static_cast<size_t>(grid_.volume()));
    return true;
  }

  // Halving the range skips empty space, so a slanted triangle costs its area and not its box's volume.
  void visit(const CellRange& range, const OverlapTest& test, const vec2& uv) {
    Point center, half;
    int longest = 0;
    for (int axis = 0; axis < 3; ++axis) {
      center[axis] = (range.low[axis] + range.high[axis]) / 2.0;
      half[axis] = (range.length(axis) - 1) / 2.0 + reach_[axis];
      if (range.length(axis) > range.length(longest)) longest = axis;
    }
    if (voxels_.size() > kMaxVoxels || !test.touches(center, half)) return;
    if (range.length(longest) == 1) return take(range.low, uv);

    CellRange lower = range, upper = range;
    upper.low[longest] += range.length(longest) / 2;
    lower.high[longest] = upper.low[longest] - 1;
    visit(lower, test, uv);
    visit(upper, test, uv);
  }

  void take(const std::array<int64_t, 3>& cell, const vec2& uv) {
    size_t index = 0;
    for (int axis = 0; axis < 3; ++axis) index = index * grid_.length(axis) + (cell[axis] - grid_.low[axis]);
    if (taken_[index]) return;
    taken_[index] = true;
    voxels_.push_back({vec3(cell[0] * size_[0], cell[1] * size_[1], cell[2] * size_[2]), uv});
  }

  Point size_;
  Point reach_;  ///< Half the side of a widened cell.
  CellRange grid_{};
  std::vector<bool> taken_;
  std::vector<Voxel> voxels_;
};

}  // namespace

std::optional<std::vector<Voxel>> find_voxels(std::span<const VoxelTriangle> triangles, const vec3& size,
                                              float precision) {
  for (const float side : {size.x, size.y, size.z}) {
    if (!(side > 0) || !std::isfinite(side)) return std::nullopt;
  }
  return Voxelizer(size, precision).run(triangles);
}

}  // namespace tvc
