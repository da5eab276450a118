#pragma once

#include "core/mesh/generators/mesh_generator.h"

namespace tvc {

/// A flat-shaded spur gear with a bore, around the z axis. Its normals are stored with w = 1, and those of the
/// falling flanks are not of unit length.
class MeshGear : public MeshGenerator {
 public:
  static constexpr NodeType kType = NodeType::kMeshGear;

  explicit MeshGear(VERTEX_FORMAT format = VERTEX_FORMAT_DEFAULT);

  /// `outer_radius` reaches half-way up the teeth and `width` lies along z. Without teeth the build fails.
  int set_build_params(float inner_radius, float outer_radius, float tooth_depth, int teeth, float width);

  bool _generate();

 private:
  /// Where the next vertex and face go while the gear is generated.
  struct MeshGearData {
    unsigned next_vertex = 0;
    size_t next_face = 0;
  };

  bool generate() override { return _generate(); }
  void write_tooth(int tooth);
  unsigned _new_vertex(float x, float y, float z, const vec3& normal);
  void _new_face(unsigned a, unsigned b, unsigned c);

  float inner_radius_ = 1;
  float outer_radius_ = 4;
  float tooth_depth_ = 0.7f;
  int teeth_ = 20;
  float width_ = 1;
  MeshGearData work_;
};

}  // namespace tvc
