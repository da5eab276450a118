#include "sdk/demos/tessellation/facetron_gl.h"

#include "core/mesh/generators/quad.h"
#include "core/render/gpu_program.h"
#include "core/render/renderer.h"
#include "core/render/texture.h"
#include "core/scene/camera.h"
#include "sdk/demos/refusal.h"
#include "sdk/demos/shaders/plain.vert.h"
#include "sdk/demos/tessellation/landscape.frag.h"
#include "sdk/demos/tessellation/landscape.glsl.h"
#include "sdk/demos/tessellation/pn_triangle.glsl.h"
#include "sdk/demos/tessellation/rock.frag.h"
#include "sdk/demos/tessellation/rock.tesc.h"
#include "sdk/demos/tessellation/rock.tese.h"
#include "sdk/demos/tessellation/rock.vert.h"
#include "sdk/demos/tessellation/rock_inputs.glsl.h"
#include "sdk/runtime/console.h"

using namespace tvc;

namespace {

std::string tessellation_stage(std::string_view main) {
  return std::string("#version 400 \n")
      .append(embedded::rock_inputs_glsl)
      .append(embedded::pn_triangle_glsl)
      .append(main);
}

}  // namespace

void QZ_Demo_FacetronGL::demo_init_create_params() {
  create_params.gl_version_major = 4;
  create_params.gl_version_minor = 0;
  create_params.core_profile = true;
}

bool QZ_Demo_FacetronGL::demo_init() {
  if (!require_opengl(*this, 4, 0, "this demo requires an OpenGL 4.0+ support.")) return false;
  if (!QZ_Demo_Facetron::demo_init()) return false;
  if (!shader_init_bkg()) {
    qz_errorfln("%s : bkg shader init failed.", get_name());
    return false;
  }
  if (!shader_init_tess()) {
    qz_errorfln("%s : tess shader init failed.", get_name());
    return false;
  }
  initialization_done(true);
  return true;
}

bool QZ_Demo_FacetronGL::shader_init_bkg() {
  bkg_program_ = resources.gpu_program_create_portable("bkg_shader", {embedded::plain_vert},
                                                       {embedded::landscape_glsl, embedded::landscape_frag});
  if (!bkg_program_) return false;
  bkg_program_->set_uniform_3f(nullptr, "sun_dir", kSunDirection.x, kSunDirection.y, kSunDirection.z);
  bkg_program_->set_uniform_1f(nullptr, "inv_tan_fov", inv_tan_fov());
  return true;
}

bool QZ_Demo_FacetronGL::shader_init_tess() {
  const std::string vertex = glsl_vertex_stage(glsl_level, {embedded::rock_vert});
  const std::string control = tessellation_stage(embedded::rock_tesc);
  const std::string evaluation = tessellation_stage(embedded::rock_tese);
  const std::string pixel = glsl_pixel_stage(glsl_level, {embedded::rock_inputs_glsl, embedded::rock_frag});
  tess_program_ = resources.gpu_program_create("tess_shader", vertex.c_str(), pixel.c_str(), nullptr, control.c_str(),
                                               evaluation.c_str());
  if (!tess_program_) return false;

  for (int unit = 0; const char* sampler : {"tex_diffuse", "tex_normal", "tex_displ", "tex_ao"}) {
    tess_program_->set_uniform_1i(nullptr, sampler, unit++);
  }
  tess_program_->set_uniform_1i(nullptr, "use_displ", tex_displ_ != nullptr);
  tess_program_->set_uniform_1i(nullptr, "use_ao", tex_ao_ != nullptr);
  tess_program_->set_uniform_4f_v2(nullptr, "light_position", kLightPosition);
  return true;
}

bool QZ_Demo_FacetronGL::demo_render_frame(double) {
  renderer->clear_color_depth_buffers(0, 0, 0, 1, 1);
  draw_bkg();
  draw_tessy_mesh();
  return true;
}

void QZ_Demo_FacetronGL::draw_bkg() {
  renderer->set_depth_test_state(false);
  renderer->rasterizer_set_cull_state(false);  // A quad's faces run clockwise.
  renderer->rasterizer_apply_state();
  resources.camera_ortho->bind(renderer, true, false, true, true, false);
  bkg_program_->set_uniform_2f(nullptr, "screen_size", width, height);
  bkg_program_->set_uniform_4x4fv(nullptr, "view_mat", resources.camera_3d->get_view_matrix_float_ptr(), 1);
  bkg_program_->bind(renderer);
  resources.quad->render(renderer);
}

void QZ_Demo_FacetronGL::draw_tessy_mesh() {
  renderer->set_depth_test_state(true);
  renderer->rasterizer_set_cull_state(true);
  renderer->rasterizer_apply_state();
  move_camera();
  resources.camera_3d->bind(renderer, true, false, true, true, false);

  for (int unit = 0; Texture * texture : {tex_diffuse_, tex_normal_, tex_displ_, tex_ao_}) {
    if (texture) texture->bind(renderer, unit);
    ++unit;
  }
  tess_program_->set_uniform_4f_v2(nullptr, "tess_params", tess_params());
  tess_program_->set_uniform_4f_v2(nullptr, "uv_tiling", uv_tiling());
  tess_program_->set_uniform_4f_v2(nullptr, "light_ambient", light_ambient);
  tess_program_->set_uniform_4f_v2(nullptr, "light_diffuse", light_diffuse);
  tess_program_->bind(renderer);

  if (wireframe) resources.wireframe();
  mesh_->render(renderer);
  if (wireframe) resources.solid();
}
