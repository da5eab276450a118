#include "core/scene/line_list.h"

#include <algorithm>

namespace tvc {

void LineList::add(const vec3& from, const vec3& to, const vec4& color) {
  vertices.push_back({.position = from, .color = color});
  vertices.push_back({.position = to, .color = color});
}

void LineList::add_axes(const vec3& lengths) {
  for (const vec3& axis : {kAxisX, kAxisY, kAxisZ}) add({}, axis * lengths, vec4(axis));
}

void LineList::add_grid(float size_x, float size_z, int divisions_x, int divisions_z, const vec4& color,
                        bool with_edges) {
  const auto add_parallels = [&](const vec3& across, const vec3& along, int divisions) {
    divisions = std::clamp(divisions, 1, kMaxDivisions);
    const int skipped = with_edges ? 0 : 1;
    for (int i = skipped; i <= divisions - skipped; ++i) {
      const vec3 middle = across * (static_cast<float>(i) / static_cast<float>(divisions) - 0.5f);
      add(middle - along / 2, middle + along / 2, color);
    }
  };
  add_parallels(kAxisX * size_x, kAxisZ * size_z, divisions_x);
  add_parallels(kAxisZ * size_z, kAxisX * size_x, divisions_z);
}

}  // namespace tvc
