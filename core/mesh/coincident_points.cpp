#include "core/mesh/coincident_points.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <utility>
#include <vector>

namespace tvc {
namespace {

/// Models share most positions between several vertices. A bucket for each point would leave most of them empty, and
/// a table too large for the cache would cost a wait at nearly every look-up.
constexpr size_t kPointsPerBucket = 4;

bool is_finite(const vec3& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

/// The finite points, hashed by the cell of a regular grid that they lie in.
class PointGrid {
 public:
  PointGrid(std::span<const vec3> points, float threshold)
      : first_(std::bit_ceil(points.size() / kPointsPerBucket + 1), kNone), next_(points.size(), kNone) {
    float extent = FLT_MIN;
    for (const vec3& p : points) {
      if (is_finite(p)) extent = std::max({extent, std::abs(p.x), std::abs(p.y), std::abs(p.z)});
    }
    // The comparison rounds to floats, so it can accept a point that is slightly further than the threshold.
    const double distance = std::min(threshold, FLT_MAX);
    reach_ = distance + (distance + extent) * 2 * FLT_EPSILON;
    cells_per_unit_ = 1 / (kReachesPerCell * reach_);

    for (uint32_t i = points.size(); i-- > 0;) {
      const vec3& p = points[i];
      if (is_finite(p)) next_[i] = std::exchange(first_[bucket(cell(p.x), cell(p.y), cell(p.z))], i);
    }
  }

  /// Calls `visit`, at least once, for every point near `p`, and for a few others.
  template <class Visit>
  void for_each_near(const vec3& p, Visit visit) const {
    for (int64_t x = cell(p.x - reach_); x <= cell(p.x + reach_); ++x) {
      for (int64_t y = cell(p.y - reach_); y <= cell(p.y + reach_); ++y) {
        for (int64_t z = cell(p.z - reach_); z <= cell(p.z + reach_); ++z) {
          for (uint32_t i = first_[bucket(x, y, z)]; i != kNone; i = next_[i]) visit(i);
        }
      }
    }
  }

 private:
  static constexpr uint32_t kNone = UINT32_MAX;
  /// Large enough for most searches to stay in one or two cells.
  static constexpr double kReachesPerCell = 8;

  // Cells are centred on zero, where many models have whole planes of points.
  int64_t cell(double coordinate) const { return static_cast<int64_t>(std::floor(coordinate * cells_per_unit_ + 0.5)); }

  size_t bucket(uint64_t x, uint64_t y, uint64_t z) const {
    constexpr uint64_t kGoldenRatio = 0x9e3779b97f4a7c15;
    const uint64_t hash = ((x * kGoldenRatio + y) * kGoldenRatio + z) * kGoldenRatio;
    return (hash >> 32) & (first_.size() - 1);
  }

  std::vector<uint32_t> first_;  ///< By bucket.
  std::vector<uint32_t> next_;   ///< By point: the next one of its bucket.
  double reach_;
  double cells_per_unit_;
};

}  // namespace

void for_each_coincident_group(std::span<const vec3> points, float threshold,
                               const std::function<void(std::span<const uint32_t>)>& visit) {
  // Nothing would match, and every search would go through all the points of a place again.
  if (!(threshold >= 0)) return;
  const PointGrid grid(points, threshold);
  std::vector<bool> grouped(points.size());
  std::vector<uint32_t> group;
  for (uint32_t i = 0; i < points.size(); ++i) {
    if (grouped[i] || !is_finite(points[i])) continue;
    group.assign(1, i);
    grid.for_each_near(points[i], [&](uint32_t j) {
      if (j <= i || grouped[j] || !points[j].is_equal(points[i], threshold)) return;
      grouped[j] = true;
      group.push_back(j);
    });
    if (group.size() == 1) continue;
    std::ranges::sort(group);
    visit(group);
  }
}

}  // namespace tvc
