#pragma once

#include <array>
#include <optional>
#include <vector>

#include "sdk/demos/demo.h"
#include "sdk/demos/fur/workload.h"

struct FurLight {
  tvc::vec4 position, ambient, diffuse;
};
using FurLights = std::array<FurLight, 3>;

/// One of the shells that the fur is made of.
struct FurShell {
  float layer;         ///< From above 0 at the skin to 1 at the tips.
  float length;        ///< How far out it lies.
  size_t noise_index;  ///< Of its noise texture.
};

/// The fur test: a furry object over an animated background. This half sets the load, makes the meshes and textures
/// and moves the scene; the derived classes have the GPU programs and draw. What it points to is of `resources`.
class QZ_Demo_Pyrotex : public QZ_Demo {
 public:
  /// Without a mesh, the parameter "pyrotex_mesh_type" chooses.
  explicit QZ_Demo_Pyrotex(std::optional<FurMesh> mesh = {});

  /// Writes the load that it chose back into the parameters.
  bool demo_init() override;
  void demo_osi_imgui() override;

  int bkg_type = kBackgroundNone;  ///< A FurBackground, which the options window changes.

 protected:
  FurMesh mesh_kind() const { return *mesh_kind_; }
  /// The lights that go with the background.
  const FurLights& lights() const;
  /// Where the vortex's centre has wandered to at `time` seconds, for rows that count from the bottom.
  static tvc::vec2 vortex_center_offset(float time);
  /// Puts the 3D camera in its place, and turns the meshes as they are at `time` seconds.
  void animate(float time);

  FurShell shell(int index) const;
  /// The first one for an index beyond the last.
  tvc::Texture* get_noise_texture(size_t index) const;

  std::vector<tvc::Mesh*> meshes_;
  tvc::Texture* bkg_texture_ = nullptr;
  tvc::Texture* color_texture_ = nullptr;
  std::vector<tvc::Texture*> noise_textures_;
  int num_layers_ = 0;

 private:
  bool init_mesh();
  void keep_mesh(tvc::Mesh* mesh, const tvc::vec4& color);
  bool init_bkg_texture();
  tvc::Texture* load_background(const std::string& image);
  bool init_color_texture();
  bool init_noise_textures();
  /// Prints which step failed, and is false.
  bool fail(const char* step) const;

  std::optional<FurMesh> mesh_kind_;
  float fur_length_ = 0;
};
