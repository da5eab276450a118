#include "core/scene/material.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "core/image/image_codec.h"
#include "core/render/gpu_program.h"
#include "core/render/renderer.h"
#include "core/render/texture_mgr.h"
#include "core/runtime/digest.h"
#include "core/runtime/encoding.h"
#include "core/runtime/files.h"
#include "core/runtime/log.h"
#include "core/runtime/text.h"
#include "core/runtime/zip.h"

namespace tvc {
namespace {

bool is_api(const Renderer* renderer, TVC_API3D api) { return renderer && renderer->get_api_type() == api; }

/// Logs why a material has no texture of `path`, naming the material as its user must find it among many (and its
/// owner), to fix the file that names the texture.
void complain(const TextureSource& source, const Material& material, const char* what, const std::string& path) {
  const std::string owner = source.owner.empty() ? "" : " of " + source.owner;
  const std::string name =
      *material.get_name() ? utils::format("\"%s\"", material.get_name()) : utils::format("%d", material.getid());
  tracef_error("Material %s%s - %s %s", name.c_str(), owner.c_str(), what, path.c_str());
}

/// What tells the texture of `path` from every other: the renderer that holds its GPU copy (OpenGL windows share one
/// group of objects, a Vulkan device is its own), the file (on disk by its resolved path, elsewhere by the source's
/// origin and its name) and the options that change what is loaded from it. A file on disk is known by its size and
/// time of change too, so that one rewritten since (as a demo is edited) is read anew.
std::string texture_key(const Renderer* renderer, const TextureSource& source, const std::string& path,
                        const EmbeddedImage* embedded) {
  std::string file;
  if (embedded) {
    // The same image in two files, or in two loads of one, is one texture.
    file = "embedded:" + embedded->digest;
  } else if (!source.archive && (!source.read || utils::file_check(path))) {
    std::error_code error;
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(path, error);
    const auto size = std::filesystem::file_size(path, error);
    const auto changed = std::filesystem::last_write_time(path, error).time_since_epoch().count();
    file = utils::format("disk %llu %lld:", static_cast<unsigned long long>(size), static_cast<long long>(changed)) +
           (error ? path : resolved.string());
  } else {
    file = (source.archive ? "archive:" : "read:") + source.origin + '\n' + path;
  }
  const std::string holder = is_api(renderer, API3D_VULKAN) ? utils::format("vulkan %p", renderer) : "opengl";
  return utils::format("%s %d %d ", holder.c_str(), static_cast<int>(source.format), source.flip ? 1 : 0) + file;
}

/// `embedded` is the image when `path` only names it.
Texture* load_texture(const TextureSource& source, const std::string& path, const EmbeddedImage* embedded,
                      const Material& material) {
  TextureMgr* textures = TextureMgr::get();
  Texture* texture = nullptr;
  bool found = true;
  set_image_refusal("");
  {
    // The decoder's own line would not name the material: the one below does, with its reason.
    const ConsoleQuiet quiet;
    if (embedded) {
      const Bytes& bytes = embedded->bytes;
      texture = textures->create_texture_2d_from_memory(bytes.data(), bytes.size(), source.flip, source.format);
    } else if (!source.archive && (!source.read || utils::file_check(path))) {
      texture = textures->create_texture_2d_from_file(path.c_str(), source.flip, source.format);
    } else if (const std::optional<Bytes> bytes = source.archive ? source.archive(path) : source.read(path)) {
      texture = textures->create_texture_2d_from_memory(bytes->data(), bytes->size(), source.flip, source.format);
    } else {
      found = false;
    }
  }
  // The user has a file to mend, so the line reaches the console too.
  if (!found) {
    complain(source, material, source.archive ? "the archive has no texture" : "there is no texture", path);
  } else if (!texture) {
    const std::string reason = image_refusal_suffix();
    complain(source, material, "cannot use the texture", path + (reason.empty() ? ": it is no image" : reason));
  }
  return texture;
}

}  // namespace

EmbeddedImage::EmbeddedImage(Bytes encoded)
    : bytes(std::move(encoded)), digest(utils::to_hex(utils::sha256_from_buffer(bytes))) {}

Material::Material() { set_type(kType); }

Material::~Material() = default;

int Material::_cleanup(Renderer* renderer) {
  program_.reset(renderer);
  for (Ref<Texture>& texture : textures_) texture.reset(renderer);
  textures_.clear();
  descriptor_slots_.clear();
  file_loaded_.assign(file_loaded_.size(), false);
  return Resource::_cleanup(renderer);
}

void Material::bind(Renderer* renderer) {
  if (!is_api(renderer, API3D_OPENGL)) return vk_descriptor_set_bind(renderer);

  if (program_) {
    program_->bind(renderer);
    program_->set_uniform_4f_v2(renderer, "material_diffuse", diffuse_);
    program_->set_uniform_4f_v2(renderer, "material_ambient", ambient_);
    program_->set_uniform_4f_v2(renderer, "material_specular", specular_);
    program_->set_uniform_1f(renderer, "material_shininess", shininess_);
  }
  for (std::size_t i = 0; i < textures_.size(); ++i) textures_[i]->bind(renderer, i + texture_unit_offset_);
  if (use_fixed_colors_) renderer->material_set_colors(ambient_, diffuse_, specular_, shininess_);
}

void Material::unbind(Renderer* renderer) {
  if (!is_api(renderer, API3D_OPENGL)) return;
  // Backwards, so that the first unit is the active one afterwards.
  for (std::size_t i = textures_.size(); i-- > 0;) textures_[i]->unbind(renderer, i + texture_unit_offset_);
  if (program_) program_->unbind(renderer);
}

void Material::set_gpu_program(GpuProgram* program) { program_ = Ref(program); }

GpuProgram* Material::get_gpu_program() const { return program_.get(); }

void Material::add_texture(Texture* texture) {
  if (texture) textures_.emplace_back(texture);
}

int Material::remove_texture(int id) {
  const auto found = std::ranges::find(textures_, id, [](const Ref<Texture>& texture) { return texture->getid(); });
  if (found == textures_.end()) return 0;
  const auto index = found - textures_.begin();
  if (index < std::ssize(descriptor_slots_)) descriptor_slots_.erase(descriptor_slots_.begin() + index);
  textures_.erase(found);
  return 1;
}

Texture* Material::get_texture_by_index(std::size_t index) const {
  return index < textures_.size() ? textures_[index].get() : nullptr;
}

int Material::async_loading_add_texture_filename(const char* name) {
  if (!name || !*name) return 0;
  texture_files_.emplace_back(name);
  file_bytes_.emplace_back();
  file_loaded_.push_back(false);
  return 1;
}

int Material::async_loading_add_texture_bytes(const char* name, std::shared_ptr<const EmbeddedImage> image) {
  if (!image || !async_loading_add_texture_filename(name)) return 0;
  file_bytes_.back() = std::move(image);
  return 1;
}

bool Material::async_loading_process_next_texture(Renderer* renderer, const TextureSource& source) {
  if (async_loading_get_num_waiting() == 0) return false;
  const std::size_t file = next_file_++;
  if (file_loaded_[file]) return true;

  const EmbeddedImage* embedded = file_bytes_[file].get();
  const std::string path = embedded ? texture_files_[file] : source.directory + texture_files_[file];
  TextureMgr& textures = *TextureMgr::get();
  const std::string key = texture_key(renderer, source, path, embedded);
  // Each material has a texture of its own, with its own id and name, over the pixels and GPU copy of the first.
  Texture* const shared = textures.find_shared_texture(key);
  Texture* const texture = shared ? textures.create_texture() : load_texture(source, path, embedded, *this);
  if (!texture) return false;
  if (shared) texture->share_texture_data(renderer, shared);
  texture->set_name(texture_files_[file].c_str());
  // A shared texture is on the GPU already, unless something has unloaded it since.
  if ((!shared || (renderer && !texture->is_loaded_in_gpu_memory())) && !texture->upload(renderer, 0, false)) {
    complain(source, *this, "the renderer refused its upload of texture", path);
    textures.release_texture(renderer, texture, nullptr);
    return false;
  }
  if (!shared) textures.share_texture(key, *texture);
  add_texture(texture);
  file_loaded_[file] = true;
  return true;
}

bool Material::has_descriptor_set(Renderer* renderer) const {
  return is_api(renderer, API3D_VULKAN) && !textures_.empty() && descriptor_set_ > 0;
}

int Material::vk_descriptor_set_add_all_textures(Renderer* renderer, int set_id, std::size_t first_binding, int stages,
                                                 int sampler_id) {
  if (!is_api(renderer, API3D_VULKAN) || textures_.empty()) return 0;
  if (descriptor_set_ > 0) return descriptor_set_;
  int added = 0;
  for (std::size_t i = 0; i < textures_.size(); ++i) {
    added += vk_descriptor_set_add_texture(renderer, set_id, i, first_binding + i, stages, sampler_id, nullptr);
  }
  return added;
}

int Material::vk_descriptor_set_add_texture(Renderer* renderer, int set_id, std::size_t texture_index,
                                            std::size_t binding, int stages, int sampler_id,
                                            std::size_t* resource_index) {
  if (!is_api(renderer, API3D_VULKAN) || texture_index >= textures_.size()) return 0;
  std::size_t index = resource_index ? *resource_index : kNoResourceIndex;
  if (index == kNoResourceIndex) {
    const int added = renderer->descriptorset_add_resource_texture(set_id, textures_[texture_index]->get_data_ptr(),
                                                                   renderer->sampler_get(sampler_id), binding, stages);
    if (added < 0) return 0;
    index = static_cast<std::size_t>(added);
    if (resource_index) *resource_index = index;
  }
  descriptor_set_ = set_id;
  descriptor_slots_.resize(std::max(descriptor_slots_.size(), textures_.size()));
  descriptor_slots_[texture_index] = {index, binding, stages, sampler_id};
  return 1;
}

void Material::vk_descriptor_set_update_all_textures(Renderer* renderer) {
  if (!has_descriptor_set(renderer)) return;
  for (std::size_t i = 0; i < std::min(textures_.size(), descriptor_slots_.size()); ++i) {
    const DescriptorSlot& slot = descriptor_slots_[i];
    if (slot.resource_index == kNoResourceIndex) continue;
    renderer->descriptorset_update_resource_texture(descriptor_set_, slot.resource_index, textures_[i]->get_data_ptr(),
                                                    renderer->sampler_get(slot.sampler_id), slot.binding, slot.stages);
  }
  renderer->descriptorset_update(descriptor_set_);
}

void Material::vk_descriptor_set_copy_to(Material* destination) const {
  if (!destination || destination == this) return;
  destination->descriptor_set_ = descriptor_set_;
  destination->descriptor_slots_.insert(destination->descriptor_slots_.end(), descriptor_slots_.begin(),
                                        descriptor_slots_.end());
}

void Material::vk_descriptor_set_bind(Renderer* renderer) {
  if (has_descriptor_set(renderer)) renderer->descriptorset_bind(descriptor_set_);
}

}  // namespace tvc
