#pragma once

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/math/vec.h"
#include "core/node/ref.h"
#include "core/render/renderer_types.h"
#include "sdk/demos/vulkan_material.h"

namespace tvc {
class Camera;
class GpuProgram;
class Mesh;
class MeshBox;
class MeshCylinder;
class MeshParShape;
class MeshPlane;
class MeshPQTorus;
class MeshQuad;
class MeshSphere;
class MeshTorus;
class Texture;
}  // namespace tvc

class QZ_Demo;
struct MeshFaceStruct;
struct MeshVertexStruct;

/// A quad around the origin.
tvc::Ref<tvc::MeshQuad> make_quad(float width, float height);

/// Has a camera map one unit to one pixel, with the origin in the middle.
void fit_pixel_camera(tvc::Camera& camera, int width, int height);

/// How a program reports the log of its build, its warnings or its errors, when there is one: "<title> info log:
/// <the log>", to the console and the log, or to the log alone. Without a title, nothing is written.
struct ProgramLog {
  const char* title = nullptr;
  bool log_only = false;
};

/// The cameras and quads that every demo gets, and the textures, GPU programs and meshes that it asks for. All of
/// them last until the demo terminates. Whatever cannot be made is null.
class DemoResources {
 public:
  static constexpr std::size_t kTextureSlots = 1024;
  static constexpr std::size_t kGpuProgramSlots = 128;
  /// The index of a free slot when there is none, and of a mesh that is not listed.
  static constexpr std::size_t kNoIndex = 0xFFFFFFFF;

  explicit DemoResources(QZ_Demo& demo) : demo_(demo) {}

  void init_common_resources();
  void resize_common_resources();
  void free_common_resources();

  /// `fov` is vertical, in degrees. The aspect follows the window.
  void camera_3d_set_projection_params(float fov, float znear, float zfar);

  /// Draws polygons as lines, or filled again.
  void wireframe();
  void solid();

  // Textures, all in RGBA bytes

  /// The anisotropy for textures that are seen at a slant: 16, or 1 on a software renderer.
  float best_anisotropy() const;

  tvc::Texture* texture_pool_get(std::size_t index) const;
  std::size_t texture_pool_get_available_index() const;
  /// Blank, and not uploaded yet.
  tvc::Texture* texture_pool_create_1d_rgba_u8(std::size_t width);
  tvc::Texture* texture_pool_create_2d_rgba_u8(std::size_t width, std::size_t height);
  /// Decoded and uploaded, without a copy in host memory.
  tvc::Texture* texture_pool_create_2d_rgba_u8_from_memory(const unsigned char* data, std::size_t size, bool mipmaps);
  tvc::Texture* texture_pool_create_2d_rgba_u8_from_file_v2(const char* path, bool mipmaps);
  tvc::Texture* texture_pool_create_2d_rgba_u8_from_file(const char* path);
  /// The same from a file that `qz_asset_read` finds.
  tvc::Texture* texture_pool_create_2d_rgba_u8_from_asset(const std::string& relative_path, bool mipmaps);
  bool texture_upload_to_gpu(tvc::Texture* texture, bool mipmaps, float anisotropy,
                             tvc::SAMPLER_FILTERING_MODE filtering);

  // GPU programs from GLSL texts; a stage that is left out is null

  tvc::GpuProgram* gpu_program_pool_get(std::size_t index) const;
  std::size_t gpu_program_pool_get_available_index() const;
  /// Gives the program even when it has errors.
  tvc::GpuProgram* gpu_program_pool_create(const char* vs, const char* ps, const char* gs = nullptr,
                                           const char* tcs = nullptr, const char* tes = nullptr,
                                           const char* cs = nullptr);
  /// Gives only a program that works, and logs what is wrong with another.
  tvc::GpuProgram* gpu_program_create(const char* name, const char* vs, const char* ps, const char* gs = nullptr,
                                      const char* tcs = nullptr, const char* tes = nullptr, const char* cs = nullptr);
  /// Gives `program` when it is valid and binds, else null after logging "- <label> error: <its log>", or
  /// "- <label> has errors" when it has no log. Null gives null, without a word. A program with a log also reports
  /// it as `shader_log` says.
  tvc::GpuProgram* gpu_program_working(tvc::GpuProgram* program, const std::string& label,
                                       const ProgramLog& shader_log = {});
  /// The same from texts in the dialect of glsl.h, at the context's level.
  tvc::GpuProgram* gpu_program_create_portable(const char* name, std::initializer_list<std::string_view> vs,
                                               std::initializer_list<std::string_view> ps,
                                               const ProgramLog& shader_log = {});

  /// What takes a GPU program's place on Vulkan. A failure is printed.
  VulkanMaterial* vulkan_material_create(const VulkanRecipe& recipe);

  // Meshes

  /// Takes a mesh made with `new` over, and returns its index.
  std::size_t add_mesh(tvc::Mesh* mesh);
  std::size_t get_mesh_index(const tvc::Mesh* mesh) const;
  tvc::Mesh* get_mesh(std::size_t index) const;
  /// Hand a mesh back to the caller, or destroy it. False when it is not listed.
  bool remove_mesh(tvc::Mesh* mesh);
  bool mesh_kill(tvc::Mesh* mesh);
  void mesh_killall();

  /// The arguments are those of the generators' `set_build_params`.
  tvc::MeshPlane* create_mesh_plane(float width, float height, int wsegs, int hsegs);
  tvc::MeshBox* create_mesh_box(float width, float height, float depth, int segments_x, int segments_y, int segments_z);
  tvc::MeshTorus* create_mesh_torus(float radius, float tube_radius, int slices);
  tvc::MeshSphere* create_mesh_sphere(float radius, int slices, int stacks);
  tvc::MeshCylinder* create_mesh_cylinder(float radius, float height, int stacks, int slices);
  /// A trefoil knot.
  tvc::MeshParShape* create_mesh_knot(int slices, int stacks, float scale);
  tvc::MeshPQTorus* create_mesh_pqknot(int segments, int sides, float knot_scale, float tube_radius,
                                       float swell_frequency, float swell_phase, float swell_amount, float u_repeat,
                                       float v_repeat, float p, float q, float scale);
  /// A white mesh, scaled along the axes. With `z_up` the records' z axis becomes y first.
  tvc::Mesh* create_mesh_from_data(const MeshVertexStruct* vertices, std::size_t num_vertices,
                                   const MeshFaceStruct* faces, std::size_t num_faces, float sx, float sy, float sz,
                                   bool z_up);
  /// The same for a mesh of the data library.
  tvc::Mesh* create_mesh_from_dylib(const char* name, float sx, float sy, float sz, bool z_up);

  tvc::Ref<tvc::Camera> camera_ortho;  ///< See `fit_pixel_camera`.
  tvc::Ref<tvc::Camera> camera_3d;
  tvc::Ref<tvc::MeshQuad> quad;             ///< Fills the window; red, green, blue and white corners.
  tvc::Ref<tvc::MeshQuad> osi_quad;         ///< A translucent panel as high as the window.
  tvc::Ref<tvc::MeshQuad> fullscreen_quad;  ///< Keeps the window's first size.

 private:
  tvc::Texture* keep(tvc::Texture* texture);
  tvc::Texture* upload_and_keep(tvc::Texture* texture, bool mipmaps);
  /// Names a program of the pool and hands it to `gpu_program_working`; null is logged as a failed creation.
  tvc::GpuProgram* gpu_program_named(const char* name, tvc::GpuProgram* program, const ProgramLog& shader_log);
  template <class Generator, class... Params>
  Generator* generate(Params... params);

  QZ_Demo& demo_;
  std::vector<tvc::Texture*> texture_pool_;         ///< Owned through their manager.
  std::vector<tvc::GpuProgram*> gpu_program_pool_;  ///< Likewise.
  std::vector<std::unique_ptr<VulkanMaterial>> vulkan_materials_;
  std::vector<tvc::Ref<tvc::Mesh>> meshes_;
};
