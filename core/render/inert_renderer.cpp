#include "core/render/inert_renderer.h"

#include <algorithm>

namespace tvc {
namespace {

template <typename T>
auto find_owner(std::vector<std::unique_ptr<T>>& list, const T* item) {
  return std::ranges::find(list, item, &std::unique_ptr<T>::get);
}

}  // namespace

InertRenderer::~InertRenderer() = default;

RenderWindow* InertRenderer::render_window_create() {
  set_current_render_window(windows_.emplace_back(std::make_unique<RenderWindow>()).get());
  return get_current_render_window();
}

int InertRenderer::render_window_kill(RenderWindow* window) {
  const auto owner = find_owner(windows_, window);
  if (owner == windows_.end()) return 0;
  render_window_cleanup(window);
  if (get_current_render_window() == window) set_current_render_window(nullptr);
  windows_.erase(owner);
  return 1;
}

int InertRenderer::render_window_killall() {
  while (!windows_.empty()) render_window_kill(windows_.front().get());
  return 1;
}

void InertRenderer::render_window_set_init_ok(RenderWindow* window) {
  if (window) window->initialized = true;
}

RendererGpu* InertRenderer::renderer_gpu_create() {
  return current_gpu_ = gpus_.emplace_back(std::make_unique<RendererGpu>()).get();
}

int InertRenderer::renderer_gpu_kill(RendererGpu* gpu) {
  const auto owner = find_owner(gpus_, gpu);
  if (owner == gpus_.end()) return 0;
  if (current_gpu_ == gpu) current_gpu_ = nullptr;
  gpus_.erase(owner);
  return 1;
}

int InertRenderer::renderer_gpu_killall() {
  while (!gpus_.empty()) renderer_gpu_kill(gpus_.front().get());
  return 1;
}

RendererGpu* InertRenderer::renderer_gpu_get(int id) {
  const auto found = std::ranges::find(gpus_, id, &RendererGpu::getid);
  return found == gpus_.end() ? nullptr : found->get();
}

RendererGpu* InertRenderer::renderer_gpu_get_by_index(size_t index) {
  return index < gpus_.size() ? gpus_[index].get() : nullptr;
}

}  // namespace tvc
