#pragma once

#include "sdk/demos/demo.h"

/// The tessellation test: the GPU refines a sphere and displaces it into a rock, above a ray-traced floor. This half
/// has the mesh, the textures, the camera's path and the options; the derived classes have the GPU programs and draw.
/// What it points to is of `resources`.
class QZ_Demo_Facetron : public QZ_Demo {
 public:
  QZ_Demo_Facetron();

  bool demo_init() override;
  void demo_osi_imgui() override;

  // What the options window changes

  int tess_factor;  ///< Into how many pieces an edge is cut. Starts at "tessellation_level", or 32 in a benchmark.
  float displ_factor = 0.5f;
  int uv_tiling_u = 2;
  int uv_tiling_v = 1;
  bool wireframe = false;
  tvc::vec4 light_ambient{226 / 255.0f, 98 / 255.0f, 52 / 255.0f, 1};
  tvc::vec4 light_diffuse{38 / 255.0f, 1, 236 / 255.0f, 1};

 protected:
  static constexpr tvc::vec4 kLightPosition{0, 20, 3, 1};
  static constexpr tvc::vec4 kSunDirection{0, -1, 0, 0};

  /// Puts the 3D camera where it is at this time.
  void move_camera();

  // The shaders' uniforms of these names
  tvc::vec4 tess_params() const;
  tvc::vec4 uv_tiling() const;
  float inv_tan_fov() const;

  tvc::Mesh* mesh_ = nullptr;
  tvc::Texture* tex_diffuse_ = nullptr;
  tvc::Texture* tex_normal_ = nullptr;
  tvc::Texture* tex_displ_ = nullptr;  ///< May be missing.
  tvc::Texture* tex_ao_ = nullptr;     ///< Likewise.

 private:
  bool mesh_init();
  bool textures_init();
};
