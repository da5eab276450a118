#include <meshoptimizer.h>

#include <algorithm>
#include <numeric>
#include <set>
#include <tuple>

#include "core/mesh/mesh.h"
#include "core/runtime/dynamic_library.h"

namespace tvc {
namespace {

struct Meshoptimizer {
  DynamicLibrary library{"libmeshoptimizer.so.2d"};
  // The header adds templates of the same name, so the type is spelled out.
  Export<void(unsigned int*, const unsigned int*, size_t, size_t)> optimize_vertex_cache{library,
                                                                                         "meshopt_optimizeVertexCache"};
};

/// The positions of the faces, sorted by their indices.
std::vector<uint32_t> sorted_positions(std::span<const FaceU32> faces) {
  std::vector<uint32_t> positions(faces.size());
  std::iota(positions.begin(), positions.end(), 0);
  std::ranges::stable_sort(positions, {}, [&](uint32_t i) { return std::tuple(faces[i].a, faces[i].b, faces[i].c); });
  return positions;
}

/// Fills `order` with the numbers of as many triangles, from `first` on, in the order that suits a vertex cache.
void order_for_cache(const Meshoptimizer& meshopt, const MeshData& record, size_t first, std::span<uint32_t> order) {
  std::vector<FaceU32> before(order.size()), after(order.size());
  for (size_t i = 0; i < order.size(); ++i) before[i] = *record.get_face_indices(first + i);
  meshopt.optimize_vertex_cache(&after[0].a, &before[0].a, 3 * order.size(), record.get_num_vertices());

  // The library gives only the triangles. Sorting both lists shows where each one came from.
  const std::vector<uint32_t> from = sorted_positions(before), to = sorted_positions(after);
  for (size_t i = 0; i < order.size(); ++i) order[to[i]] = first + from[i];
}

}  // namespace

int Mesh::optimize_faces(int /*cache_size*/) {
  MeshData& record = data();
  if (!record.has_valid_triangles()) return 0;
  const Meshoptimizer* meshopt = open_on_first_use<Meshoptimizer>("Face ordering");
  if (!meshopt) return 0;
  std::vector<uint32_t> order(record.get_num_triangles());
  std::set<size_t> run_ends{order.size()};
  for (const MaterialSubset& subset : record.subsets) {
    run_ends.insert(
        {std::min<size_t>(subset.first_face, order.size()), std::min<size_t>(subset.last_face + 1, order.size())});
  }

  size_t first = 0;
  for (const size_t end : run_ends) {
    if (end > first) order_for_cache(*meshopt, record, first, std::span(order).subspan(first, end - first));
    first = end;
  }
  record.reorder_triangles(order);
  return 1;
}

}  // namespace tvc
