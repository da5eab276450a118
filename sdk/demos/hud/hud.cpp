#include "sdk/demos/hud/hud.h"

#include <algorithm>

#include "core/render/renderer.h"
#include "core/ui/facade.h"
#include "sdk/demos/demo.h"
#include "sdk/demos/hud/gpu_panels.h"
#include "sdk/demos/hud/widgets.h"
#include "sdk/runtime/globals.h"

namespace imgui = tvc::imgui;
using namespace hud;

namespace {

/// No input fields; an alpha bar; a preview that shows the colour with and without its alpha.
constexpr int kColorEditFlags = 1 << 5 | 1 << 18 | 1 << 26;

}  // namespace

void Hud::osi_init_resources() { running_ = imgui::init_v2(demo_.renderer, demo_.render_window, "") == 1; }

void Hud::osi_free_resources() {
  gpu_graphs.destroy();
  if (running_.exchange(false)) imgui::terminate(demo_.renderer);
  imgui_ready_ = false;
}

void Hud::osi_render_imgui_init() {
  if (imgui_ready_) return;
  imgui_ready_ = true;
  colors.apply_theme(QZ.app_color_theme);
  colors.apply_custom_colors();
  colors.apply_to_ui();
  imgui::set_rounding("frame", 0);
  imgui::set_rounding("window", 0);
  fonts.load();
  imgui::rebuild_all_fonts(demo_.renderer);
  imgui::set_default_font(fonts.font_default);
  gpu_graphs.create(colors);
}

void Hud::osi_render_imgui() {
  osi_render_imgui_init();
  imgui::frame_begin(demo_.width, demo_.height, demo_.mouse_x, demo_.mouse_y, demo_.mouse_button1, demo_.mouse_button2,
                     float(demo_.mouse_wheel), float(demo_.time_step));
  if (QZ.gpumon_enabled) gpu_graphs.feed(demo_.time_step, float(demo_.elapsed_time));
  draw_bottom_band(draw_monitor_panel());
  draw_options_window();
  draw_sensor_windows();
  score_box.draw();
  draw_warnings();
  imgui::frame_end();
  imgui::frame_render(demo_.renderer);
}

bool Hud::shows_options() const { return QZ.enable_demo_options && !QZ.benchmark.preset_mode && show_demo_options; }

bool Hud::shares_width() const { return shows_options() && demo_.width < scaled(kPanelWidth) + scaled(kOptionsWidth); }

int Hud::panel_width() const { return shares_width() ? demo_.width / 2 : scaled(kPanelWidth); }

int Hud::options_width() const { return shares_width() ? demo_.width - panel_width() : scaled(kOptionsWidth); }

int Hud::band_height() const {
  const int band = scaled(kBottomBandHeight);
  const bool logo = !QZ.app_name_display_in_osi && !QZ.app_logo_img.empty();
  return logo && demo_.height < scaled(kShortWindowHeight) ? std::max(band, scaled(kLogoTop)) : band;
}

void Hud::draw_bottom_band(bool panel_unfolded) const {
  const int height = band_height();
  imgui::push_style_color(imgui::kColorWindowBg, panel_unfolded ? colors.window_bg : tvc::vec4(0, 0, 0, 0));
  // Under an options window that shares the width, the band spans it, so that the version line has room.
  const int width = shares_width() ? demo_.width : panel_width();
  begin_window("##quarzotek_info_static", 0, demo_.height - height, width, height, kPanel | kNoTitleBar);
  set_text_color(colors.text1);
  if (QZ.app_name_display_in_osi) {
    const Font font(fonts.font_app_name);
    imgui::text(QZ.app_name.c_str());
  } else {
    // Room for the logo, which the version follows.
    imgui::add_dummy(0, float(height - scaled(kBottomBandHeight) + scaled(60)));
    imgui::spacing();
    imgui::same_line(scaled(25), -1);
  }
  imgui::text(QZ.app_version_build_str.c_str());
  imgui::end();
  imgui::pop_style_color();
}

bool Hud::has_gpuz() { return QZ.gpuz.present && !QZ.benchmark.preset_mode; }

void Hud::draw_sensor_windows() const {
  if (has_gpuz() && show_gpuz) draw_gpuz_window(*this);
  if (shows_graphs()) gpu_graphs.draw(*this, demo_.width, demo_.height);
}

bool Hud::shows_graphs() const {
  return QZ.gpumon_num_active_gpus > 0 && show_gpu_monitoring && show_gpu_graphs && !QZ.benchmark.enabled;
}

void Hud::draw_options_window() {
  if (!shows_options()) return;
  const int width = options_width();
  set_text_color(colors.text2);
  const Line title("%s options##demo_options", demo_.get_screen_name());
  // Beside a monitor panel of half the width, it ends above the bottom band, which holds the logo.
  const int height = demo_.height - (shows_graphs() ? GpuGraphs::height() : 0) - (shares_width() ? band_height() : 0);
  if (begin_window(title, demo_.width - width, 0, width, height, kPanel)) {
    set_text_color(colors.text3);
    imgui::text_wrapped(demo_.description.c_str());
    if (!QZ.benchmark.enabled && !demo_.info_url.empty()) {
      imgui::text_link_open_url("[More info]", demo_.info_url.c_str());
      imgui::spacing();
    }
    demo_.demo_osi_imgui();
    if (!QZ.benchmark.enabled && !QZ.artifact_scanner) draw_display_options();
  }
  imgui::end();
}

void Hud::draw_display_options() {
  gap();
  imgui::separator();
  if (demo_.isgl() && imgui::checkbox("VSync", demo_.vsync) != demo_.vsync) {
    demo_.vsync = !demo_.vsync;
    demo_.renderer->render_window_vsync(demo_.render_window, demo_.vsync);
  }
  gap();
  imgui::text("OSI bgcolor");
  imgui::color_edit_4f("##_osi_imgui_bgcolor", colors.window_bg.ptr(), colors.window_bg.ptr(), kColorEditFlags);
  draw_variable_load();
}

void Hud::draw_warnings() {
  if (!demo_.builtin || !(demo_.scene_status_missing || demo_.osi_imgui_missing)) return;
  imgui::push_style_color(imgui::kColorWindowBg, colors.info_box_bg);
  begin_dialog("Initialization Incomplete", demo_.width, demo_.height, scaled(600), scaled(200));
  if (demo_.scene_status_missing) {
    imgui::text_wrapped(
        "WARNING: qz_scene_status message not available in the demo.\n"
        "tv_app.set_data_str(\"qz_scene_status\", \"initialization_done\")");
    gap();
  }
  if (demo_.osi_imgui_missing) {
    imgui::text_wrapped("WARNING: demo_osi_imgui() not found in the demo.");
    gap();
  }
  if (imgui::button("OK##qz_scene_status", scaled(120), scaled(28))) {
    demo_.scene_status_missing = demo_.osi_imgui_missing = false;
  }
  imgui::end();
  imgui::pop_style_color();
}
