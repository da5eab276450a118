#pragma once

// How the fur test's parameters become its load.

#include <string_view>

struct QZ_DemoParams;

enum class FurMesh { kDonut, kSphere, kKnot, kKrv };

/// The mesh that a value of "pyrotex_mesh_type" names; the donut for any other.
FurMesh fur_mesh_named(std::string_view name);

/// The values of "pyrotex_background_type". Any other draws no background.
enum FurBackground : int {
  kBackgroundByMesh = -1,
  kBackgroundNone,
  kBackgroundVortex,
  kBackgroundCave,
  kBackgroundMarble,
  kBackgroundPicture,
  kBackgroundTunnel,
};

/// Overwrites the background, the fur length, the number of shells and the noise settings with what a preset, the
/// VRAM test or the workload level asks for in a window of this width.
void apply_fur_workload(QZ_DemoParams& params, FurMesh mesh, bool preset, int window_width);

/// The subdivision of the meshes at a level of "pyrotex_vertex_workload".
struct FurSubdivision {
  int donut_slices;
  int knot_segments;
  int knot_sides;
};
FurSubdivision fur_subdivision(int vertex_workload);
