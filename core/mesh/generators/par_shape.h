#pragma once

#include <string>

#include "core/mesh/generators/mesh_generator.h"

namespace tvc {

/// The program of the shape "lsystem" when none is given; `grow_lsystem` describes the language.
extern const char* const g_lsystem_program;

/// A shape chosen by name: "dodecahedron", "icosahedron", "octohedron", "tetrahedron", "cube",
/// "subdivided_sphere", "trefoil_knot" (the default), "klein_bottle", "sphere", "rock" or "lsystem". All but the
/// last are about one unit in radius. The vertices are black.
///
/// The setters only store: to build a second shape, call `update_build_state(true)` as well.
class MeshParShape : public MeshGenerator {
 public:
  static constexpr NodeType kType = NodeType::kMeshParShape;

  explicit MeshParShape(VERTEX_FORMAT format = VERTEX_FORMAT_DEFAULT);

  /// A null or empty name is ignored.
  void set_shape_type(const char* name);

  /// These three surfaces need at least 3 slices and 3 stacks.
  void set_build_params_trefoil_knot(int slices, int stacks) { set_build_params_parametric_sphere(slices, stacks); }
  void set_build_params_klein_bottle(int slices, int stacks) { set_build_params_parametric_sphere(slices, stacks); }
  void set_build_params_parametric_sphere(int slices, int stacks);
  void set_build_params_subdivided_sphere(int subdivisions) { params_.subdivisions = subdivisions; }
  void set_build_params_rock(int seed, int subdivisions);
  /// Copies `program`; null or empty selects the built-in one.
  void set_build_params_lsystem(int slices, int maximum_depth, const char* program);

  /// False, with the old geometry kept, for an unknown name or parameters that give no shape.
  bool build_shape();

  struct Params {
    int slices = 4;
    int stacks = 4;
    int seed = 1;
    int subdivisions = 3;
    int maximum_depth = 60;
    std::string program = g_lsystem_program;
  };

 private:
  bool generate() override { return build_shape(); }

  std::string shape_name_ = "trefoil_knot";
  Params params_;
};

}  // namespace tvc
