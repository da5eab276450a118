#include "engine/core/required_version.h"

#include "engine/core/globals.h"

namespace tve {

int RequiredVersion::is_required_version_supported() const {
  for (size_t i = 0; i < fields_.size() && fields_[i] >= 0; ++i) {
    const int actual = G.get_tve_version(static_cast<int>(i));
    if (actual != fields_[i]) return actual > fields_[i];
  }
  return 1;
}

}  // namespace tve
