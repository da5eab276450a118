#include "core/mesh/generators/terrain.h"

#include <algorithm>
#include <utility>

#include "core/render/texture.h"
#include "core/runtime/log.h"

namespace tvc {
namespace {

constexpr CellTriangles kCut{{{Corner::a, Corner::d, Corner::b}, {Corner::a, Corner::c, Corner::d}}};

}  // namespace

MeshTerrain::MeshTerrain(VERTEX_FORMAT format) : MeshGenerator(format, kType) {}

int MeshTerrain::set_build_params(Texture* height_map, int subdivisions, float height_scale, float half_size,
                                  float min_height) {
  if (!height_map || height_map->getid() != height_map_id_) heights_ = {};
  unread_height_map_ = heights_.empty() ? height_map : nullptr;
  subdivisions_ = subdivisions;
  height_scale_ = height_scale;
  half_size_ = half_size;
  min_height_ = min_height;
  return mark_for_rebuild();
}

bool MeshTerrain::init_terrain_buffer(Texture* texture) {
  if (!texture || texture->get_width() != texture->get_height()) return false;
  const PIXEL_FORMAT format = texture->get_pixel_format();
  const unsigned char* pixel = texture->get_pixmap_u8_ptr();
  if (!pixel || (format != PIXEL_FORMAT_RGB_U8 && format != PIXEL_FORMAT_BGR_U8)) return false;

  height_map_id_ = texture->getid();
  side_ = texture->get_width();
  heights_.resize(side_ * side_);
  for (float& height : heights_) {
    height = (pixel[0] * 0.3f + pixel[1] * 0.59f + pixel[2] * 0.11f) / 255;
    pixel += 3;
  }
  return true;
}

void MeshTerrain::read_height_map() {
  Texture* texture = std::exchange(unread_height_map_, nullptr);
  if (!texture || init_terrain_buffer(texture)) return;
  tracef_warning("Mesh %s - the terrain is flat: height map %s is not a square RGB texture that has kept its pixels.",
                 get_name(), texture->get_name());
}

float MeshTerrain::elevation(int x, int z, float divisor, float scale) {
  read_height_map();
  if (heights_.empty() || !(divisor > 0)) return 0;
  const auto pixel = [&](int position) { return size_t((side_ - 1) * std::clamp(position / divisor, 0.0f, 1.0f)); };
  return heights_[pixel(x) + side_ * pixel(z)] * scale;
}

bool MeshTerrain::_build_terrain(int subdivisions, float height_scale, float half_size, float min_height) {
  read_height_map();
  const QuadGrid grid{subdivisions, subdivisions};
  if (!alloc_grid(grid, kCut)) return false;
  const float cell = 2 * half_size / subdivisions;
  grid.for_each_vertex([&](uint32_t i, int column, int row) {
    const float height = std::max(min_height, elevation(column, row, subdivisions, height_scale));
    data().set_position(i, vec3(column * cell - half_size, height, row * cell - half_size));
    data().set_uv0(i, {float(column) / subdivisions, float(row) / subdivisions, 1, 1});
  });
  set_vertices_color(kWhite);
  return true;
}

int MeshTerrain::_cleanup(Renderer* renderer) {
  unread_height_map_ = nullptr;
  heights_ = {};
  return MeshGenerator::_cleanup(renderer);
}

}  // namespace tvc
