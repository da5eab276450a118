// The texture manager's codecs, and the life of its textures.

#include "core/render/texture_mgr.h"

#include <span>

#include "core/render/texture_mgr_data.h"
#include "core/runtime/plugin_mgr.h"

namespace tvc {

TextureMgr::TextureMgr() : data_(std::make_unique<TextureMgrData>()) {}

TextureMgr::~TextureMgr() = default;

TextureMgr* TextureMgr::get() {
  // Never destroyed: textures may still be released while the process ends.
  static auto* const manager = new TextureMgr;
  return manager;
}

bool TextureMgr::stop(Renderer* renderer) {
  data_->saver.flush();
  stop_save_image_thread();
  release_all_textures(renderer, nullptr);
  unregister_all_image_codec_plugins();
  return ResourceMgr::stop(renderer);
}

void TextureMgr::set_current_image_codec_name(const char* name) {
  if (name) data_->current_codec_name = name;
}

const char* TextureMgr::get_current_image_codec_name() const { return data_->current_codec_name.c_str(); }

int TextureMgr::register_image_codec_plugin(ImageCodec* codec) {
  if (!codec) return 0;
  if (std::ranges::count(data_->codecs, codec) == 0) {
    codec->add_ref();
    data_->codecs.push_back(codec);
  }
  return 1;
}

int TextureMgr::unregister_image_codec_plugin(ImageCodec* codec) {
  if (std::erase(data_->codecs, codec) == 0) return 0;
  data_->saver.flush();  // Waiting screenshots may still need the codec.
  codec->dec_ref();
  return 1;
}

int TextureMgr::register_all_image_codec_plugins() {
  int registered = 0;
  for (Plugin* plugin : PluginMgr::get()->get_plugins(PLUGIN_TYPE_IMAGE_CODEC)) {
    registered += register_image_codec_plugin(static_cast<ImageCodec*>(plugin));
  }
  return registered;
}

int TextureMgr::unregister_all_image_codec_plugins() {
  while (!data_->codecs.empty()) unregister_image_codec_plugin(data_->codecs.back());
  return 1;
}

namespace {

/// The smaller bound of the two; 0 is none.
TextureMgr::SideLimit smaller(const TextureMgr::SideLimit& a, const TextureMgr::SideLimit& b) {
  if (a.texels == 0) return b;
  return b.texels == 0 || a.texels <= b.texels ? a : b;
}

TextureMgr::TextureLimits smaller(const TextureMgr::TextureLimits& a, const TextureMgr::TextureLimits& b) {
  return {smaller(a.side_2d, b.side_2d), smaller(a.side_cube, b.side_cube), a.cube_maps && b.cube_maps};
}

}  // namespace

void TextureMgr::set_texture_limits(const Renderer* renderer, const TextureLimits& limits) {
  if (!renderer) return;
  const std::lock_guard lock(data_->limits_lock);
  auto& all = data_->limits;
  const auto found = std::ranges::find(all, renderer, &std::pair<const Renderer*, TextureLimits>::first);
  if (found == all.end()) {
    all.emplace_back(renderer, limits);
  } else {
    found->second = smaller(found->second, limits);
  }
}

void TextureMgr::forget_texture_limits(const Renderer* renderer) {
  const std::lock_guard lock(data_->limits_lock);
  std::erase_if(data_->limits, [&](const auto& entry) { return entry.first == renderer; });
}

TextureMgr::TextureLimits TextureMgr::get_texture_limits() const { return data_->least_limits(); }

TextureMgr::TextureLimits TextureMgr::TextureMgrData::least_limits() const {
  const std::lock_guard lock(limits_lock);
  TextureLimits least;
  for (const auto& [renderer, told] : limits) least = smaller(least, told);
  return least;
}

ImageSideBound TextureMgr::TextureMgrData::side_bound(Shape shape) const {
  const TextureLimits least = least_limits();
  const SideLimit& side = shape == Shape::kCubeFace ? least.side_cube : least.side_2d;
  return ImageSideBound(side.texels, side.name);
}

Texture* TextureMgr::create_texture() {
  auto* texture = new Texture;
  add_texture(texture);
  return texture;
}

Texture* TextureMgr::create_texture_1d(std::size_t width, PIXEL_FORMAT format, bool allocate) {
  Texture* texture = create_texture();
  texture->create_1d(width, format, allocate);
  return texture;
}

Texture* TextureMgr::create_texture_2d(std::size_t width, std::size_t height, PIXEL_FORMAT format, bool allocate) {
  Texture* texture = create_texture();
  texture->create_2d(width, height, format, allocate);
  return texture;
}

Texture* TextureMgr::create_texture_2d_rectangle(std::size_t width, std::size_t height, PIXEL_FORMAT format,
                                                 bool allocate) {
  Texture* texture = create_texture();
  texture->create_2d_rectangle(width, height, format, allocate);
  return texture;
}

Texture* TextureMgr::create_texture_cube(std::size_t size, PIXEL_FORMAT format, bool allocate) {
  Texture* texture = create_texture();
  texture->create_cubemap(size, format, allocate);
  return texture;
}

Texture* TextureMgr::create_texture_2d_array(std::size_t width, std::size_t height, std::size_t layers,
                                             PIXEL_FORMAT format, bool allocate) {
  Texture* texture = create_texture();
  texture->create_2d_array(width, height, layers, format, allocate);
  return texture;
}

Texture* TextureMgr::create_color_texture_from_render_target(GpuRenderTarget* target, std::size_t index) {
  Texture* texture = create_texture();
  texture->init_color_texture_from_render_target(target, index);
  return texture;
}

Texture* TextureMgr::create_depth_texture_from_render_target(GpuRenderTarget* target) {
  Texture* texture = create_texture();
  texture->init_depth_texture_from_render_target(target);
  return texture;
}

int TextureMgr::add_texture(Texture* texture) { return add_resource(texture); }

// A texture's pixels go with its record, so nothing is freed here that another texture still shares.
int TextureMgr::release_texture(Renderer* renderer, Texture* texture, Thread* thread) {
  return release_resource(renderer, texture, thread);
}

int TextureMgr::release_all_textures(Renderer* renderer, Thread* thread) {
  return release_all_resources(renderer, thread);
}

int TextureMgr::free_image_resource(Texture* texture) {
  if (!texture) return 0;
  TextureData& record = *texture->get_data_ptr();
  for (Image& image : record.layers.empty() ? std::span(&record.image, 1) : std::span(record.layers)) {
    for (ImageCodec* codec : data_->codecs) {
      if (codec->getid() == image.get_codec_id()) codec->free_image_resources(&image);
    }
    image.cleanup();
  }
  return 1;
}

Texture* TextureMgr::find_shared_texture(const std::string& key) const {
  const std::lock_guard lock(data_->shared_lock);
  const auto found = data_->shared.find(key);
  if (found == data_->shared.end()) return nullptr;
  // Ids are never given twice, so a listed resource of that id is the texture itself. One that only this list still
  // holds has no user left: the file is read anew, as it may have changed since.
  if (Resource* texture = get_resource(found->second); texture && texture->get_ref() > 1)
    return static_cast<Texture*>(texture);
  data_->shared.erase(found);
  return nullptr;
}

void TextureMgr::share_texture(const std::string& key, const Texture& texture) {
  const std::lock_guard lock(data_->shared_lock);
  auto& shared = data_->shared;
  shared[key] = texture.getid();
  // Keys of textures that are gone are dropped whenever the table has doubled, so that it follows what lives.
  if (shared.size() < 2 * data_->shared_living) return;
  std::erase_if(shared, [&](const auto& entry) { return !get_resource(entry.second); });
  data_->shared_living = std::max<std::size_t>(shared.size(), 32);
}

int TextureMgr::write_texture_2d_to_file(Texture* texture, const char* path, const char* type, const char* options) {
  return texture && texture->get_type() == TEXTURE_TYPE_2D &&
         write_image_to_file(texture->get_image_ptr(), path, type, options);
}

int TextureMgr::write_image_to_file(Image* image, const char* path, const char* type, const char* options) {
  return image && path &&
         data_->try_codecs([&](ImageCodec& codec) { return codec.save_image_to_file(image, path, type, options); });
}

}  // namespace tvc
