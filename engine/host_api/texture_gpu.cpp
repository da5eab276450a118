#include "engine/host_api/texture_gpu.h"

#include "core/render/render_target.h"
#include "core/render/renderer.h"
#include "core/render/texture_mgr.h"
#include "engine/host_api/demo_files.h"
#include "engine/host_api/new_texture.h"
#include "engine/host_api/pointers.h"

using namespace tve;
using tvc::DATA_ACCESS_TYPE;
using tvc::GpuRenderTarget;
using tvc::Renderer;
using tvc::Texture;

namespace {

/// `action(Texture&, Renderer&)`.
template <typename Action>
int with_texture(int window, int texture, Action action) {
  return with_renderer(window, [&](Renderer& renderer, Window3D& w) -> int {
    Texture* found = find<Texture>(w, texture);
    return detail::act(action, found, &renderer);
  });
}

/// `bind(Renderer&, GpuRenderTarget*)`; resets the unit instead when there is no such target.
template <typename Bind>
int bind_target(int window, int target, int unit, Bind bind) {
  return with_renderer(window, [&](Renderer& renderer) -> int {
    GpuRenderTarget* found = renderer.gpu_render_target_get(target);
    if (found) {
      bind(renderer, found);
    } else {
      renderer.reset_texture_unit(unit);
    }
    return found != nullptr;
  });
}

DATA_ACCESS_TYPE access_named(const char* name) {
  const std::string_view text = tvc::utils::view(name);
  if (text.starts_with("GL_WRITE_O")) return tvc::DATA_ACCESS_WRITE_ONLY;
  return text.starts_with("GL_READ_O") ? tvc::DATA_ACCESS_READ_ONLY : tvc::DATA_ACCESS_READ_WRITE;
}

int bind(Renderer& renderer, Texture* texture, int unit) {
  return texture ? texture->bind(&renderer, unit) : renderer.texture_bind(nullptr, unit);
}

int bind_image(Renderer& renderer, Texture* texture, size_t unit, DATA_ACCESS_TYPE access) {
  return texture ? texture->image_bind(&renderer, unit, access) : renderer.image_texture_bind(nullptr, unit, access);
}

int unbind_image(Renderer& renderer, Texture* texture, size_t unit, DATA_ACCESS_TYPE access) {
  return texture ? texture->image_unbind(&renderer, unit) : renderer.image_texture_bind(nullptr, unit, access);
}

}  // namespace

int tve_texture_upload_to_gpu_memory(int window, int texture, size_t unit, bool d3d12_flag, bool free_image) {
  return with_texture(window, texture, [&](Texture& t, Renderer& renderer) {
    if (!t.upload(&renderer, unit, d3d12_flag)) return 0;
    // A texture that was on the GPU already is not made again, but the image's edits since then are sent: a renderer
    // that never binds it, as Vulkan's, would draw the old pixels for ever, and a freed image would lose them.
    if (t.get_data_ptr()->update_pending) t.gpu_memory_update(&renderer);
    if (free_image) tvc::TextureMgr::get()->free_image_resource(&t);
    return 1;
  });
}

int tve_texture_unload_from_gpu_memory(int window, int texture) {
  return with_texture(window, texture, [](Texture& t, Renderer& renderer) { return t.unload(&renderer); });
}

int tve_texture_gpu_mem_to_cpu_mem(int window, int texture) {
  return with_texture(window, texture, [](Texture& t, Renderer& renderer) {
    switch (t.get_pixel_format()) {
      case tvc::PIXEL_FORMAT_RGB_U8:
      case tvc::PIXEL_FORMAT_BGR_U8:
        return renderer.texture_2d_read_pixmap_rgb_u8(t.get_data_ptr());
      case tvc::PIXEL_FORMAT_RGBA_U8:
      case tvc::PIXEL_FORMAT_BGRA_U8:
        return renderer.texture_2d_read_pixmap_rgba_u8(t.get_data_ptr());
      default:
        return 0;
    }
  });
}

int tve_texture_renderer_update(int window, int texture) {
  return with_texture(window, texture, [](Texture& t, Renderer& renderer) { return t.gpu_memory_update(&renderer); });
}

int tve_texture_renderer_update2d(int window, int texture, int x, int y, int width, int height) {
  return with_texture(window, texture, [&](Texture& t, Renderer& renderer) {
    return renderer.texture_2d_update(t.get_data_ptr(), x, y, width, height, true);
  });
}

int tve_texture_renderer_update2d_ptr(Renderer* renderer, Texture* texture, int x, int y, int width, int height) {
  return with_pointer(renderer, texture, [&](Texture& t, Renderer& r) {
    return r.texture_2d_update(t.get_data_ptr(), x, y, width, height, true);
  });
}

int tve_texture_update_gpu_memory_from_file(int window, int texture, const char* file, int absolute) {
  if (tvc::utils::is_empty(file)) return 0;
  const auto [path, packed] = find_demo_file(file, absolute != 0);
  return with_texture(window, texture, [&](Texture& t, Renderer& renderer) {
    tvc::TextureMgr& manager = *tvc::TextureMgr::get();
    return packed ? manager.update_gpu_memory_from_memory(&renderer, &t, packed->data(), packed->size(), path.c_str(),
                                                          false, tvc::PIXEL_FORMAT_RGB_U8)
                  : manager.update_gpu_memory_from_file(&renderer, &t, path.c_str(), false, tvc::PIXEL_FORMAT_RGB_U8);
  });
}

int tve_texture_update_gpu_memory_from_buffer(int window, int texture, const void* pixels, size_t size) {
  return with_texture(window, texture, [&](Texture& t, Renderer& renderer) {
    const size_t needed = t.get_image_ptr()->get_size_in_bytes();
    if (size < needed || !can_read(pixels, needed)) return 0;
    return renderer.texture_2d_update_pixmap(t.get_data_ptr(), 0, 0, t.get_width(), t.get_height(),
                                             t.get_pixel_format(), pixels);
  });
}

int tve_texture_get_gpu_memory_size(int window, int texture, size_t* size, size_t* compressed_size) {
  return with<Texture>(window, texture, [&](Texture& t) {
    put(size, t.get_gpu_memory_size());
    put(compressed_size, t.get_gpu_memory_size_compressed());
  });
}

int TVE_C_Texture_Activate(int window, int texture, int unit) {
  return with_renderer(window, [&](Renderer& r, Window3D& w) { return bind(r, find<Texture>(w, texture), unit); });
}

void TVE_C_Texture_Activate_ptr(Renderer* renderer, Texture* texture, int unit) {
  if (checked(renderer)) bind(*renderer, checked(texture), unit);
}

int TVE_C_Texture_Deactivate(int window, int, int unit) {
  return with_renderer(window, [&](Renderer& renderer) { return bind(renderer, nullptr, unit); });
}

void TVE_C_Texture_Deactivate_ptr(Renderer* renderer, Texture*, int unit) {
  TVE_C_Texture_Activate_ptr(renderer, nullptr, unit);
}

int tve_texture_image_bind(int window, int texture, size_t unit, const char* access) {
  return with_renderer(window, [&](Renderer& renderer, Window3D& w) {
    return bind_image(renderer, find<Texture>(w, texture), unit, access_named(access));
  });
}

void tve_texture_image_bind_ptr(Renderer* renderer, Texture* texture, size_t unit, int access) {
  if (checked(renderer)) bind_image(*renderer, checked(texture), unit, DATA_ACCESS_TYPE(access));
}

int tve_texture_image_unbind(int window, int texture, size_t unit, const char* access) {
  return with_renderer(window, [&](Renderer& renderer, Window3D& w) {
    return unbind_image(renderer, find<Texture>(w, texture), unit, access_named(access));
  });
}

void tve_texture_image_unbind_ptr(Renderer* renderer, Texture* texture, size_t unit, int access) {
  if (checked(renderer)) unbind_image(*renderer, checked(texture), unit, DATA_ACCESS_TYPE(access));
}

int tve_texture_bindless_make_resident(int window, int texture, int resident) {
  return with_texture(window, texture, [&](Texture& t, Renderer& renderer) {
    return resident ? renderer.bindless_texture_make_resident(t.get_data_ptr())
                    : renderer.bindless_texture_make_non_resident(t.get_data_ptr());
  });
}

int TVE_C_Texture_ResetTextureUnit(int window, size_t unit) {
  return with_renderer(window, [&](Renderer& renderer) { return renderer.reset_texture_unit(unit); });
}

int TVE_C_Texture_ResetTextureUnit_ptr(Renderer* renderer, size_t unit) {
  if (!checked(renderer)) return 0;
  renderer->reset_texture_unit(unit);
  return 1;
}

int tve_texture_d3d12_bind_root(int window) {
  return with_renderer(window, [](Renderer& renderer) { return renderer.d3d12_texture_bind_root(); });
}

int TVE_C_Texture_Activate_RT_Color(int window, int target, size_t index, int unit) {
  return bind_target(window, target, unit, [&](Renderer& renderer, GpuRenderTarget* t) {
    renderer.gpu_render_target_bind_color_tex(t, static_cast<int>(index), unit);
  });
}

int TVE_C_Texture_Activate_Rect_RT_Color(int window, int target, int unit) {
  return bind_target(window, target, unit, [&](Renderer& renderer, GpuRenderTarget* t) {
    renderer.texture_activate_rect_rt(t->gl_get_color_texture(0), unit);
  });
}

int TVE_C_Texture_Activate_RT_Depth(int window, int target, int unit) {
  return bind_target(window, target, unit,
                     [&](Renderer& r, GpuRenderTarget* t) { r.gpu_render_target_bind_depth_tex(t, unit); });
}

int tve_texture_bind_rt_color_cubemap(int window, int target, int unit) {
  return bind_target(window, target, unit,
                     [&](Renderer& r, GpuRenderTarget* t) { r.gpu_render_target_bind_color_cubemap(t, unit); });
}

int tve_texture_bind_rt_depth_cubemap(int window, int target, int unit) {
  return bind_target(window, target, unit,
                     [&](Renderer& r, GpuRenderTarget* t) { r.gpu_render_target_bind_depth_cubemap(t, unit); });
}

int tve_texture_create_2d_from_rt(int window, int* texture, int target, size_t index) {
  return with_renderer(window, [&](Renderer& renderer, Window3D& w) -> int {
    GpuRenderTarget* found = renderer.gpu_render_target_get(target);
    if (!found) return 0;
    NewTexture made(w);
    return made.object().init_color_texture_from_render_target_v2(&renderer, found, index) && made.keep(texture);
  });
}

int tve_texture_create_from_sub_texture(int window, int source, int* texture, int x, int y, int width, int height) {
  return with<Texture>(window, source, [&](Texture&, Window3D& w) {
    NewTexture made(w);
    return tve_texture_copy_sub_texture(window, source, made.node().getid(), x, y, width, height) && made.keep(texture);
  });
}

int tve_texture_copy_sub_texture(int window, int source, int destination, int x, int y, int width, int height) {
  return with_texture(window, source, [&](Texture& from, Renderer& renderer) {
    return with<Texture>(window, destination, [&](Texture& to) {
      return to.get_type() == tvc::TEXTURE_TYPE_2D &&
             renderer.texture_2d_read_sub_pixmap(from.get_data_ptr(), to.get_data_ptr(), x, y, width, height);
    });
  });
}

int tve_texture_share_texture_data(int window, int texture, int source) {
  return with<Texture>(window, texture, [&](Texture& t, Window3D& w) {
    return t.share_texture_data(w.get_renderer(), find<Texture>(w, source));
  });
}

int tve_texture_set_sampler_params(int window, int texture, int filtering, int addressing, float anisotropy) {
  return with_texture(window, texture, [&](Texture& t, Renderer& renderer) {
    t.set_filtering_mode(&renderer, tvc::SAMPLER_FILTERING_MODE(filtering));
    t.set_addressing_mode(&renderer, tvc::SAMPLER_ADDRESSING_MODE(addressing));
    t.set_anisotropy(&renderer, anisotropy);
  });
}
