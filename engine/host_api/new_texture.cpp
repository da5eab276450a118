#include "engine/host_api/new_texture.h"

#include "core/render/texture_mgr.h"

namespace tve {

int NewTexture::ready(const TextureOptions& options) {
  tvc::Texture& texture = object();
  tvc::TextureMgr& manager = *tvc::TextureMgr::get();
  manager.add_texture(&texture);
  texture.gen_mipmaps(options.mipmaps);
  texture.set_gpu_compression_state(options.gpu_compression);
  texture.get_data_ptr()->set_s3tc_compression_state(options.s3tc);
  texture.set_compression_format(options.compression);
  if (options.upload) {
    // A texture that the renderer refused would be drawn as nothing at all.
    if (!texture.upload(renderer_, 0, false)) return 0;
    if (options.free_image) manager.free_image_resource(&texture);
  }
  return 1;
}

}  // namespace tve
