#include "engine/host_api/renderer_drawing.h"

#include <algorithm>
#include <cinttypes>
#include <cstdint>
#include <utility>

#include "core/render/gpu_program.h"
#include "core/runtime/log.h"
#include "core/scene/camera.h"
#include "engine/host_api/renderer_lookup.h"

using namespace tve;
using tvc::Renderer;

bool tve::is_drawable(const char* entry, std::int64_t first, std::int64_t count, std::int64_t instances, Drawn drawn) {
  const auto as_drawn = [](std::int64_t number) {
    return std::in_range<std::uint32_t>(number) ? std::int64_t{static_cast<std::int32_t>(number)} : number;
  };
  const std::int64_t from = as_drawn(first), number = as_drawn(count), times = as_drawn(instances);
  constexpr std::int64_t kEnd = std::int64_t{INT32_MAX} + 1, kMost = std::int64_t{UINT32_MAX} + 1;
  const auto fits = [](std::int64_t n) { return n >= 0 && n <= INT32_MAX; };
  const bool drawable = fits(from) && fits(number) && fits(times) && from + number <= kEnd &&
                        number * std::max<std::int64_t>(times, 1) <= kMost;
  if (drawable) return true;
  if (drawn == Drawn::kWorkGroups) {
    tvc::tracef_warning("%s refused: %" PRId64 " work groups from work group %" PRId64, entry, number, from);
  } else if (drawn == Drawn::kRays) {
    tvc::tracef_warning("%s refused: %" PRId64 " by %" PRId64 " rays", entry, number, times);
  } else {
    tvc::tracef_warning("%s refused: %" PRId64 " vertices from vertex %" PRId64 ", %" PRId64 " times", entry, number,
                        from, times);
  }
  return false;
}

int tve_renderer_draw_points(int window, unsigned count, unsigned first) {
  return is_drawable(__func__, first, count) && call<&Renderer::draw_points>(window, count, first);
}

int tve_renderer_draw_lines(int window, unsigned count, unsigned first) {
  return is_drawable(__func__, first, count) && call<&Renderer::draw_lines>(window, count, first);
}

int tve_renderer_draw_lines_strip(int window, unsigned count, unsigned first) {
  return is_drawable(__func__, first, count) && call<&Renderer::draw_lines_strip>(window, count, first);
}

int tve_renderer_draw_lines_loop(int window, unsigned count, unsigned first) {
  return is_drawable(__func__, first, count) && call<&Renderer::draw_lines_loop>(window, count, first);
}

int tve_renderer_draw_triangles(int window, unsigned count, unsigned first) {
  return is_drawable(__func__, first, count) && call<&Renderer::draw_triangles>(window, count, first);
}

int tve_renderer_draw_primitives(int window, int primitive, int first, int count) {
  return is_drawable(__func__, first, count) && call<&Renderer::draw_primitives>(window, primitive, first, count);
}

int tve_renderer_draw_primitives_instancing(int window, int primitive, int first, int count, int instances) {
  return is_drawable(__func__, first, count, instances) &&
         call<&Renderer::draw_primitives_instancing>(window, primitive, first, count, instances);
}

int tve_renderer_draw_mesh_tasks(int window, unsigned first, unsigned count) {
  return is_drawable(__func__, first, count, 1, Drawn::kWorkGroups) &&
         call<&Renderer::draw_mesh_tasks>(window, nullptr, first, count);
}

int tve_renderer_tessellation_set_num_patch_vertices(int window, int count) {
  return call<&Renderer::tessellation_set_num_patch_vertices>(window, count);
}

int tve_renderer_enable_state(int window, const char* name) {
  return name && call<&Renderer::enable_state>(window, name);
}

int tve_renderer_disable_state(int window, const char* name) {
  return name && call<&Renderer::disable_state>(window, name);
}

int tve_renderer_memory_barrier(int window, const char* barriers) {
  return barriers &&
         with_renderer(window, [&](Renderer& r) { r.memory_barrier_v2(r.memory_barrier_mask_from_str(barriers)); });
}

int tve_renderer_force_buffer_object_usage(int window, unsigned vertex_usage, unsigned index_usage) {
  return call<&Renderer::force_buffer_object_usage>(window, tvc::BUFFER_OBJECT_USAGE(vertex_usage),
                                                    tvc::BUFFER_OBJECT_USAGE(index_usage));
}

int tve_renderer_query_create(int window, unsigned* query) { return ask<&Renderer::query_create>(window, query); }

int tve_renderer_query_kill(int window, unsigned query) { return call<&Renderer::query_kill>(window, query); }

int tve_renderer_query_start(int window, unsigned query, const char* kind) {
  return kind && call<&Renderer::query_start>(window, query, kind);
}

int tve_renderer_query_stop(int window, unsigned query, const char* kind) {
  return kind && call<&Renderer::query_stop>(window, query, kind);
}

int tve_renderer_query_is_available(int window, unsigned query, bool* available) {
  return ask<&Renderer::query_is_available>(window, available, query);
}

int tve_renderer_query_get(int window, unsigned query, int* value) {
  return ask<&Renderer::query_get>(window, value, query);
}

int tve_renderer_gpu_timer_start(int window, unsigned* timer) { return ask<&Renderer::gpu_timer_begin>(window, timer); }

int tve_renderer_gpu_timer_stop(int window, unsigned timer) { return call<&Renderer::gpu_timer_end>(window, timer); }

int tve_renderer_gpu_timer_read(int window, unsigned timer, unsigned* nanoseconds) {
  return with_renderer(window, [&](Renderer& renderer) { put(nanoseconds, renderer.gpu_timer_read(timer)); });
}

int tve_renderer_shadow_mapping_prepare_light_pass(int window, int target, unsigned texture_unit, int light_camera,
                                                   int program) {
  return with_renderer(window, [&](Renderer& renderer, Window3D& w) {
    const auto* camera = find<tvc::Camera>(w, light_camera);
    auto* found = find<tvc::GpuProgram>(w, program);
    renderer.shadow_mapping_prepare_light_pass(
        renderer.gpu_render_target_get(target), texture_unit, camera ? camera->get_projection_matrix() : tvc::mat4(),
        camera ? camera->get_view_matrix() : tvc::mat4(), found ? found->get_data_ptr() : nullptr);
  });
}

int tve_renderer_shadow_mapping_finish_light_pass(int window, int target, unsigned texture_unit) {
  return with_renderer(
      window, [&](Renderer& r) { r.shadow_mapping_finish_light_pass(r.gpu_render_target_get(target), texture_unit); });
}

int tve_renderer_shadow_mapping_enable_zpass_states(int window) {
  return call<&Renderer::shadow_mapping_enable_zpass_states>(window);
}

int tve_renderer_shadow_mapping_disable_zpass_states(int window) {
  return call<&Renderer::shadow_mapping_disable_zpass_states>(window);
}

int tve_renderer_shadow_mapping_enable_zpass_states_v2(int window, int cull_mode) {
  return call<&Renderer::shadow_mapping_enable_zpass_states_v2>(window, cull_mode);
}

int tve_renderer_shadow_mapping_disable_zpass_states_v2(int window, int cull_mode) {
  return call<&Renderer::shadow_mapping_disable_zpass_states_v2>(window, cull_mode);
}
