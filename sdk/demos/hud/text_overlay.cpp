#include "sdk/demos/hud/text_overlay.h"

#include <cinttypes>

#include "core/drawables/font.h"
#include "core/render/gpu_program.h"
#include "core/render/renderer.h"
#include "core/render/texture.h"
#include "core/scene/camera.h"
#include "sdk/demos/demo.h"
#include "sdk/demos/hud/widgets.h"
#include "sdk/demos/shaders/text.frag.h"
#include "sdk/demos/shaders/text.vert.h"
#include "sdk/runtime/console.h"
#include "sdk/runtime/globals.h"

using hud::Line;

namespace {

constexpr size_t kAtlasSize = 512;
constexpr int kMargin = 10, kTitleY = 30, kFirstLineY = 54, kLineHeight = 20;
constexpr tvc::vec4 kNameColor{0.5f, 1, 1, 1}, kDetailColor{0.4f, 0.7f, 0.9f, 1}, kProgressColor{1, 0.4f, 0.2f, 1};

}  // namespace

bool QZ_DemoFont::init(const char* file, float size, tvc::Renderer* renderer) {
  if (texture) return true;
  font.reset(renderer, new tvc::Font);
  const std::optional<tvc::Bytes> bytes = read_font(file);
  if (bytes &&
      font->stbttf_load_font_texture_from_memory(renderer, bytes->data(), bytes->size(), size, kAtlasSize,
                                                 kAtlasSize) &&
      font->stbttf_build_font_texture(renderer, 0)) {
    texture = font->stbttf_get_font_texture();
  }
  return texture != nullptr;
}

bool QZ_DemoFont::cleanup(tvc::Renderer* renderer) {
  if (!font) return false;
  font.reset(renderer);
  texture = nullptr;
  return true;
}

bool TextOverlay::fonts_init() {
  const auto load = [&](QZ_DemoFont& font, const char* file, float size) {
    if (font.init(file, size, demo_.renderer)) return true;
    qz_tracef("unable to load [ %s ].", file);
    return false;
  };
  return load(body_, "data/fonts/Hack-Regular.ttf", 18) && load(title_, "data/fonts/gomarice_rocks.ttf", 26);
}

bool TextOverlay::font_init_gpu_program_gl() {
  program_ = demo_.resources.gpu_program_create_portable("font", {embedded::text_vert}, {embedded::text_frag},
                                                         {.title = "- font GPU program", .log_only = true});
  if (!program_) qz_trace("- unable to create the font GPU program.");
  return program_ != nullptr;
}

void TextOverlay::cleanup() {
  body_.cleanup(demo_.renderer);
  title_.cleanup(demo_.renderer);
  program_ = nullptr;
}

void TextOverlay::osi_update_v2() {
  if (title_.texture) {
    title_.font->bm_draw_reset();
    title_.font->bm_draw_text_2d(kMargin, kTitleY, 1, 1, 0, 1, QZ.app_name.c_str());
  }
  next_y_ = kFirstLineY;
  if (!body_.texture) return demo_.demo_osi_update();
  body_.font->bm_draw_reset();
  const tvc::utils::SplitTime time = tvc::utils::time_to_hour_min_sec(demo_.elapsed_time);
  add_line(kNameColor, Line("[%s]", demo_.get_screen_name()));
  add_line(kDetailColor, Line("%.0f FPS / %.2fms", demo_.fps_minmax.value.load(), demo_.time_step * 1000));
  add_line(kDetailColor, Line("frames: %" PRId64, demo_.frames));
  add_line(kDetailColor, Line("%.2d:%.2d:%.2d", time.hours, time.minutes, time.seconds));
  add_line(kDetailColor, demo_.renderer_model.c_str());
  add_line(kDetailColor, Line("%s %s", demo_.api_name.c_str(), demo_.api_version.c_str()));
  add_line(kDetailColor, Line("%dx%d", demo_.width, demo_.height));
  add_progress_lines();
  demo_.demo_osi_update();
}

void TextOverlay::add_progress_lines() {
  const auto add = [&](const char* goal, double percent) {
    add_line(kProgressColor, Line("%s %.0f%% completed...", goal, percent));
  };
  if (QZ.benchmark.enabled) return add("benchmarking:", demo_.bench_progress_percent);
  if (QZ.duration_ms > 0) {
    add(Line("duration: %" PRId64 "ms -", QZ.duration_ms), demo_.bench_progress_percent);
  } else if (QZ.max_time) {
    add(Line("max time: %gsec -", QZ.max_time), demo_.time_progress_percent);
  }
  if (QZ.max_frames) add(Line("max frames: %" PRIu64 " -", QZ.max_frames), demo_.frames_progress_percent);
}

void TextOverlay::add_line(const tvc::vec4& color, const char* text) {
  if (!body_.texture) return;
  body_.font->bm_draw_text_2d(kMargin, next_y_, color.x, color.y, color.z, color.w, text);
  next_y_ += kLineHeight;
}

void TextOverlay::draw() {
  if (!program_) return;
  tvc::Renderer* renderer = demo_.renderer;
  demo_.resources.camera_ortho->bind(renderer, true, false, true, true, false);
  renderer->rasterizer_set_cull_state(false);
  renderer->rasterizer_apply_state();
  renderer->set_depth_test_state(false);
  renderer->set_blend_state(true);
  renderer->set_blend_factors(tvc::BLEND_ONE, tvc::BLEND_ONE_MINUS_SRC_ALPHA);
  program_->bind(renderer);
  for (QZ_DemoFont* text : {&title_, &body_}) {
    if (!text->texture) continue;
    text->texture->bind(renderer, 0);
    text->font->stbtt_update_vb(renderer, false);
    text->font->stbtt_render_vb(renderer);
  }
  renderer->set_blend_state(false);
}
