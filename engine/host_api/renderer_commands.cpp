#include "engine/host_api/renderer_commands.h"

#include <limits>

#include "core/render/command_list.h"
#include "engine/host_api/renderer_objects.h"

using namespace tve;
using tvc::Renderer;

namespace {

template <auto Operation, typename Out>
int ask_gpu(int window, Out* out) {
  return relay_into<Operation>(out, std::numeric_limits<int>::min(), window, WindowGpu{});
}

}  // namespace

int tve_renderer_vk_frame_command_buffer_begin(int window, bool command_buffer, bool render_pass,
                                               bool dynamic_rendering) {
  return relay<&Renderer::vk_frame_command_buffer_begin>(window, WindowGpu{}, command_buffer, render_pass,
                                                         dynamic_rendering);
}

int tve_renderer_vk_frame_command_buffer_end(int window, bool command_buffer, bool render_pass,
                                             bool dynamic_rendering) {
  return relay<&Renderer::vk_frame_command_buffer_end>(window, WindowGpu{}, command_buffer, render_pass,
                                                       dynamic_rendering);
}

int tve_renderer_vk_frame_get_max_concurrent_frames(int window, unsigned* count) {
  return ask<&Renderer::vk_get_max_concurrent_frames>(window, count);
}

int tve_renderer_vk_frame_set_max_concurrent_frames(int window, unsigned count) {
  return call<&Renderer::vk_set_max_concurrent_frames>(window, count);
}

int tve_renderer_vk_frame_get_active_command_buffer_index(int window, int* index) {
  return ask_gpu<&Renderer::vk_frame_get_active_command_buffer_index>(window, index);
}

int tve_renderer_vk_frame_set_active_command_buffer_index(int window, int index) {
  return relay<&Renderer::vk_frame_set_active_command_buffer_index>(window, WindowGpu{}, index);
}

int tve_renderer_swapchain_get_buffer_count(int window, unsigned* count) {
  return ask_gpu<&Renderer::vk_swapchain_get_buffer_count>(window, count);
}

int tve_renderer_swapchain_get_current_buffer_index(int window, unsigned* index) {
  return ask_gpu<&Renderer::vk_swapchain_get_current_buffer_index>(window, index);
}

int tve_renderer_swapchain_get_reset_counter(int window, int* count) {
  return ask_gpu<&Renderer::vk_swapchain_get_reset_counter>(window, count);
}

int tve_renderer_swapchain_has_changed(int window) {
  return relay<&Renderer::vk_swapchain_resized>(window, WindowGpu{});
}

int tve_renderer_command_list_create(int window, int* list, int kind) {
  return put_id(list, relay<&Renderer::command_list_create>(window, WindowGpu{}, kind));
}

int tve_renderer_vk_command_buffer_create(int window, int gpu, int* list, int kind) {
  return put_id(list, relay<&Renderer::command_list_create>(window, GpuIndex{static_cast<size_t>(gpu)}, kind));
}

int tve_renderer_command_list_kill(int window, int list) {
  return relay<&Renderer::command_list_kill>(window, ListId{list});
}

int tve_renderer_command_list_open(int window, int list) {
  return relay<&Renderer::command_list_open>(window, ListId{list});
}

int tve_renderer_command_list_close(int window, int list) {
  return relay<&Renderer::command_list_close>(window, ListId{list});
}

int tve_renderer_command_list_reset(int window, int list) {
  return relay<&Renderer::command_list_reset>(window, ListId{list});
}

int tve_renderer_command_list_execute(int window, int list) {
  return relay<&Renderer::command_list_execute>(window, ListId{list});
}

int tve_renderer_vk_command_buffer_op(int window, int list, const char* operation) {
  const std::string_view name = tvc::utils::view(operation);
  if (name == "begin") return relay<&Renderer::vk_command_buffer_begin>(window, ListId{list});
  if (name == "end") return relay<&Renderer::vk_command_buffer_end>(window, ListId{list});
  return name == "submit" && relay<&Renderer::vk_command_buffer_submit>(window, ListId{list});
}

int tve_renderer_command_list_set_current(int window, int list) {
  return relay<&Renderer::command_list_set_current>(window, WindowGpu{}, ListOrCurrent{list});
}

int tve_renderer_set_next_frame_command_buffer(int window, int list) {
  return relay<&Renderer::set_next_frame_command_buffer>(window, ListOrCurrent{list});
}

int tve_renderer_command_list_set_swapchain_buffer_index(int window, int list, unsigned image) {
  return relay<&Renderer::command_list_set_swapchain_buffer_index>(window, ListId{list}, image);
}

int tve_renderer_command_list_execute_secondary_cmd(int window, int primary, int secondary) {
  return relay<&Renderer::command_list_execute_secondary_cmd>(window, ListId{primary}, ListId{secondary});
}

int tve_renderer_command_list_execute_all_secondary_cmds(int window, int primary) {
  return relay<&Renderer::command_list_execute_all_secondary_cmds>(window, ListId{primary});
}

int tve_renderer_command_list_render_pass_begin(int window, int list, int secondary) {
  return relay<&Renderer::render_pass_begin>(window, ListId{list}, secondary != 0);
}

int tve_renderer_command_list_render_pass_begin_v2(int window, int list, unsigned image, int secondary) {
  return relay<&Renderer::render_pass_begin_v2>(window, ListId{list}, image, secondary != 0);
}

int tve_renderer_command_list_render_pass_begin_v3(int window, int list, const float* clear, unsigned image,
                                                   int secondary) {
  return relay<&Renderer::render_pass_begin_v3>(window, ListId{list}, clear, image, secondary != 0);
}

int tve_renderer_command_list_render_pass_end(int window, int list) {
  return relay<&Renderer::render_pass_end>(window, ListId{list});
}

int tve_renderer_command_list_pipeline_barrier(int window, int list) {
  return relay<&Renderer::command_list_pipeline_barrier>(window, ListId{list});
}

int tve_renderer_command_list_frame_begin(int window, int list) {
  return relay<&Renderer::command_list_frame_begin>(window, ListId{list});
}

int tve_renderer_command_list_frame_end(int window, int list) {
  return relay<&Renderer::command_list_frame_end>(window, ListId{list});
}

int tve_renderer_command_list_bundle_begin(int window, int list) {
  return relay<&Renderer::command_list_bundle_begin>(window, ListId{list});
}

int tve_renderer_command_list_bundle_end(int window, int list) {
  return relay<&Renderer::command_list_bundle_end>(window, ListId{list});
}
