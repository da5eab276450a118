#include "engine/host_api/built_in_fonts.h"

#include <utility>

#include "engine/host_api/DejaVuSansMono-Bold.ttf.h"
#include "engine/host_api/DejaVuSerif-Bold.ttf.h"
#include "engine/host_api/Hack-Bold.ttf.h"
#include "engine/host_api/Hack-Regular.ttf.h"
#include "engine/host_api/Roboto-Bold.ttf.h"
#include "engine/host_api/Roboto-Medium.ttf.h"
#include "engine/host_api/Roboto-MediumItalic.ttf.h"
#include "engine/host_api/RobotoCondensed-Bold.ttf.h"

namespace tve {

tvc::ByteView built_in_font(std::string_view name) {
  static constexpr std::pair<std::string_view, std::string_view> kFonts[] = {
      {"roboto_bold", embedded::Roboto_Bold_ttf},
      {"roboto_medium", embedded::Roboto_Medium_ttf},
      {"roboto_medium_italic", embedded::Roboto_MediumItalic_ttf},
      {"technott", embedded::RobotoCondensed_Bold_ttf},
      {"hacked", embedded::Hack_Bold_ttf},
      {"top_secret", embedded::DejaVuSansMono_Bold_ttf},
      {"timeless_bold", embedded::DejaVuSerif_Bold_ttf},
      {"vcr_osd_mono1", embedded::Hack_Regular_ttf},
  };
  for (const auto& [font_name, file] : kFonts) {
    if (font_name == name) return tvc::as_bytes(file);
  }
  return {};
}

}  // namespace tve
