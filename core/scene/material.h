#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/image/pixel_format.h"
#include "core/math/vec.h"
#include "core/node/ref.h"
#include "core/node/resource.h"
#include "core/runtime/files.h"
#include "core/runtime/zip.h"

namespace tvc {

class GpuProgram;
class Texture;

/// Where a material's queued texture files are read, and how they are loaded.
struct TextureSource {
  std::string directory;
  /// Reads the entries of the archive that holds the directory, in place of the disk; null for the disk.
  FileReader archive;
  PIXEL_FORMAT format = PIXEL_FORMAT_UNKNOWN;
  /// Turns the images upside down.
  bool flip = false;
  /// Without an archive, reads a file that is not on disk; null for none.
  FileReader read;
  /// What the materials belong to, as a line names it ("model 12"); empty for none.
  std::string owner;
  /// Names what `archive` or `read` reads (an archive's name), to tell its files from those of another source. The
  /// materials that name one file of one source, with one format and flip, share its texture while it lives; files
  /// on disk are told apart by their paths.
  std::string origin;
};

/// An image that a model's file holds itself, in its encoded form (PNG, JPEG, ...).
struct EmbeddedImage {
  explicit EmbeddedImage(Bytes encoded);

  Bytes bytes;
  /// Tells these bytes from any others, wherever they come from.
  std::string digest;
};

/// A GPU program, textures and colours that are bound together. It holds a reference on the program and on each
/// texture.
class Material : public Resource {
 public:
  static constexpr NodeType kType = NodeType::kMaterial;
  static constexpr std::size_t kNoResourceIndex = static_cast<std::size_t>(-1);

  Material();
  ~Material() override;

  /// Lets go of the program and the textures.
  int _cleanup(Renderer* renderer) override;

  /// OpenGL: binds the program and gives it the uniforms "material_ambient", "material_diffuse",
  /// "material_specular" and "material_shininess", binds texture i to unit i plus the offset, and sets the fixed
  /// pipeline's material if that state is on. Vulkan: binds the descriptor set.
  void bind(Renderer* renderer);
  void unbind(Renderer* renderer);

  /// Null means none.
  void set_gpu_program(GpuProgram* program);
  GpuProgram* get_gpu_program() const;

  /// Appends a texture, even one that the material has already; nothing for null.
  void add_texture(Texture* texture);
  /// Removes the first texture with this id; 0 when there is none.
  int remove_texture(int id);
  std::size_t get_num_textures() const { return textures_.size(); }
  /// Null past the end.
  Texture* get_texture_by_index(std::size_t index) const;
  void set_texture_unit_offset(std::size_t offset) { texture_unit_offset_ = offset; }

  void set_ambient(float r, float g, float b, float a) { ambient_.set(r, g, b, a); }
  void set_diffuse(float r, float g, float b, float a) { diffuse_.set(r, g, b, a); }
  void set_specular(float r, float g, float b, float a) { specular_.set(r, g, b, a); }
  void set_shininess(float shininess) { shininess_ = shininess; }
  void set_opacity(float opacity) { opacity_ = opacity; }
  void set_use_fixed_material_colors_state(bool state) { use_fixed_colors_ = state; }
  const vec4& get_ambient() const { return ambient_; }
  const vec4& get_diffuse() const { return diffuse_; }
  const vec4& get_specular() const { return specular_; }
  float get_shininess() const { return shininess_; }
  float get_opacity() const { return opacity_; }
  bool get_use_fixed_material_colors_state() const { return use_fixed_colors_; }

  // --- Texture files that a model's loader names, to be loaded later.

  /// 0 for a null or empty name.
  int async_loading_add_texture_filename(const char* name);
  /// Queues an image that a model's file holds itself, which is decoded from its bytes as a file's would be, whatever
  /// the source of the other files. `name` stands for the image in the list of names and in lines. 0 for a null or
  /// empty name or no image.
  int async_loading_add_texture_bytes(const char* name, std::shared_ptr<const EmbeddedImage> image);
  const std::vector<std::string>& async_loading_get_texture_filenames() const { return texture_files_; }
  /// Makes every file wait again. One that was loaded before is passed over when its turn comes.
  void async_loading_reset_counter() { next_file_ = 0; }
  std::size_t async_loading_get_num_waiting() const { return texture_files_.size() - next_file_; }
  /// Takes the next file off the queue and adds it as a texture, uploaded if there is a renderer. False when none waits
  /// or it does not load.
  bool async_loading_process_next_texture(Renderer* renderer, const TextureSource& source);

  // --- The textures' places in a Vulkan descriptor set. With another renderer these do nothing and give 0.

  /// Adds texture i at `first_binding` + i and returns the number added. A material that has a set already only
  /// returns that set's id.
  int vk_descriptor_set_add_all_textures(Renderer* renderer, int set_id, std::size_t first_binding, int stages,
                                         int sampler_id);
  /// Gives one texture the set's resource `*resource_index`. When that is null or `kNoResourceIndex`, a resource is
  /// added to the set and its index written back. 0 for an index that names no texture.
  int vk_descriptor_set_add_texture(Renderer* renderer, int set_id, std::size_t texture_index, std::size_t binding,
                                    int stages, int sampler_id, std::size_t* resource_index);
  /// Points the set's resources at this material's textures and updates the set.
  void vk_descriptor_set_update_all_textures(Renderer* renderer);
  /// Gives another material this one's set and appends this one's places to its own.
  void vk_descriptor_set_copy_to(Material* destination) const;
  void vk_descriptor_set_bind(Renderer* renderer);

 private:
  /// Where the texture of the same index is in the descriptor set.
  struct DescriptorSlot {
    std::size_t resource_index = kNoResourceIndex;
    std::size_t binding = 0;
    int stages = 0;
    int sampler_id = 0;
  };

  bool has_descriptor_set(Renderer* renderer) const;

  Ref<GpuProgram> program_;
  std::vector<Ref<Texture>> textures_;
  std::size_t texture_unit_offset_ = 0;
  vec4 ambient_{0.5f, 0.5f, 0.6f, 1};
  vec4 diffuse_{0.9f, 0.9f, 0.9f, 1};
  vec4 specular_{0.9f, 0.9f, 0.9f, 1};
  float shininess_ = 16;
  float opacity_ = 1;
  bool use_fixed_colors_ = false;

  std::vector<std::string> texture_files_;
  /// For each queued name, the image that it stands for; null for a file.
  std::vector<std::shared_ptr<const EmbeddedImage>> file_bytes_;
  std::vector<bool> file_loaded_;
  std::size_t next_file_ = 0;

  int descriptor_set_ = 0;
  std::vector<DescriptorSlot> descriptor_slots_;
};

}  // namespace tvc
