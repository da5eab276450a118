#include "core/render/render_window.h"

#include "core/runtime/id.h"

namespace tvc {

int msaa_samples_of(std::string_view msaa) {
  for (const MsaaMode& mode : kMsaaModes) {
    if (mode.name == msaa) return mode.samples;
  }
  return 0;
}

std::string known_msaa_modes() {
  std::string names = "\"Off\"";
  for (const MsaaMode& mode : kMsaaModes) names.append(", \"").append(mode.name).append("\"");
  return names;
}

RendererRecord::RendererRecord() : id_(utils::gen_id()) {}

}  // namespace tvc
