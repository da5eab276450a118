#include "sdk/demos/frame_target.h"

#include "core/render/renderer.h"
#include "sdk/demos/demo.h"

bool FrameTarget::create() {
  if (target_) return true;
  const tvc::PIXEL_FORMAT format = demo_.isvk() ? tvc::PIXEL_FORMAT_SWAPCHAIN : tvc::PIXEL_FORMAT_RGBA_U8;
  target_ = demo_.renderer->gpu_render_target_create_2d(demo_.renderer_gpu, demo_.width, demo_.height, format, 1, true,
                                                        true, true, 0, false);
  return target_ != nullptr;
}

void FrameTarget::kill() {
  if (target_) demo_.renderer->gpu_render_target_kill(demo_.renderer_gpu, target_);
  target_ = nullptr;
}

void FrameTarget::begin(float clear_alpha) {
  if (demo_.isvk()) demo_.renderer->clear_color_depth_buffers(0, 0, 0, clear_alpha, 1);
  demo_.renderer->gpu_render_target_bind(target_);
}

void FrameTarget::end() {
  demo_.renderer->gpu_render_target_unbind(target_);
  if (demo_.isvk()) demo_.renderer->vk_gpu_render_target_submit(target_);
}
