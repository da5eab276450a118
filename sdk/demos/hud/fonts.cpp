#include "sdk/demos/hud/fonts.h"

#include <string_view>
#include <utility>

#include "core/ui/fonts.h"
#include "sdk/runtime/assets.h"
#include "sdk/runtime/globals.h"

namespace {

constexpr char kRegular[] = "data/fonts/Roboto-Regular.ttf";
constexpr char kBlack[] = "data/fonts/Roboto-Black.ttf";
constexpr char kMono[] = "data/fonts/monofonto.ttf";
constexpr char kScoreTitle[] = "data/fonts/HACKED.ttf";

constexpr std::pair<std::string_view, const char*> kStandIns[] = {
    {kMono, "data/fonts/Hack-Regular.ttf"},  // The panels align their columns with blanks.
    {kScoreTitle, kBlack},
    {"data/fonts/Xolonium-Bold.ttf", kBlack},
    {"data/fonts/Alert Covid.ttf", kBlack},
    {"data/fonts/gomarice_rocks.ttf", kBlack},
};

}  // namespace

std::optional<tvc::Bytes> read_font(const std::string& relative_path) {
  if (auto font = qz_asset_read(relative_path)) return font;
  for (const auto& [wanted, stand_in] : kStandIns) {
    if (wanted == relative_path) return qz_asset_read(stand_in);
  }
  return std::nullopt;
}

int osi_load_imgui_font(const char* relative_path, float size_px) {
  const auto font = relative_path ? read_font(relative_path) : std::nullopt;
  return font ? tvc::imgui::add_font_from_memory(font->data(), font->size(), size_px) : 0;
}

void HudFonts::load() {
  const auto scaled_font = [](const char* path, float size) {
    return osi_load_imgui_font(path, size * QZ.dpi_scaling);
  };
  font_score_title = scaled_font(kScoreTitle, 30);
  font_default = scaled_font(kRegular, 16);
  font_small = scaled_font(kRegular, 14);
  font_heading = scaled_font(kBlack, 24);
  font_mono = scaled_font(kMono, 18);
  font_mono_small = scaled_font(kMono, 14);
  font_app_name = scaled_font(QZ.app_theme_font1.c_str(), QZ.app_theme_font1_size);
}
