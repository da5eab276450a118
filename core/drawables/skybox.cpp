#include "core/drawables/skybox.h"

#include "core/drawables/built_in_program.h"
#include "core/drawables/skybox.frag.h"
#include "core/drawables/skybox.vert.h"
#include "core/render/gpu_program.h"
#include "core/render/renderer.h"
#include "core/render/texture_mgr.h"

namespace tvc {

int Skybox::_cleanup(Renderer* renderer) {
  release_cubemap(renderer);
  program_.reset(renderer);
  return GeometryObject::_cleanup(renderer);
}

void Skybox::release_cubemap(Renderer* renderer) {
  Texture* texture = cubemap_.get();
  if (cubemap_.reset(renderer) > 0 && texture->get_manager()) {
    TextureMgr::get()->release_texture(renderer, texture, nullptr);
  }
}

Texture* Skybox::get_cubemap() const { return cubemap_.get(); }

int Skybox::load_all_faces_from_files(Renderer* renderer, const char* const paths[6], PIXEL_FORMAT format) {
  release_cubemap(renderer);
  if (!renderer || !paths) return 0;
  return take_cubemap(renderer, TextureMgr::get()->create_texture_cube_from_files(paths, false), format);
}

int Skybox::load_all_faces_from_memory(Renderer* renderer, const unsigned char* const buffers[6],
                                       const std::size_t sizes[6], PIXEL_FORMAT format) {
  release_cubemap(renderer);
  if (!renderer || !buffers || !sizes) return 0;
  return take_cubemap(renderer, TextureMgr::get()->create_texture_cube_from_memory(buffers, sizes, false), format);
}

int Skybox::take_cubemap(Renderer* renderer, Texture* cubemap, PIXEL_FORMAT format) {
  cubemap_ = Ref(cubemap);
  if (!cubemap_) return 0;

  cubemap_->gen_mipmaps(true);
  cubemap_->set_addressing_mode(nullptr, SAMPLER_ADDRESSING_CLAMP_TO_EDGE);
  if (format != PIXEL_FORMAT_UNKNOWN) cubemap_->update_pixel_format(format);
  if (!cubemap_->upload(renderer, 0, false)) {
    release_cubemap(renderer);
    return 0;
  }
  if (!program_) program_ = make_built_in_program(renderer, "skybox", embedded::skybox_vert, embedded::skybox_frag);
  return 1;
}

void Skybox::generate() {
  const auto corner = [&](float x, float y) {
    return Vertex{.position = vec3(x * size_.x / 2, y * size_.y / 2, 0), .uv0 = vec3(x, y, 0)};
  };
  const Vertex corners[] = {corner(-1, -1), corner(1, -1), corner(-1, 1), corner(1, 1)};
  set_vertices(corners, PRIMITIVE_TRIANGLE_STRIP);
}

void Skybox::_render(Renderer* renderer) {
  if (!cubemap_ || !program_) return;
  mat4 sky_to_view = *renderer->get_view_matrix() * mat4().from_quat(get_absolute_orientation());
  sky_to_view.set_translate(0, 0, 0);
  const mat4 screen_to_sky = (*renderer->get_projection_matrix() * sky_to_view).inversed();

  const ScopedProgram bound(renderer, *program_);
  program_->set_uniform_4x4fv(renderer, "screen_to_sky", screen_to_sky.ptr(), 1);
  cubemap_->bind(renderer, 0);
  render_geometry(renderer);
  cubemap_->unbind(renderer, 0);
}

}  // namespace tvc
