#include "engine/host_api/lookup.h"

namespace tve::detail {

Window3D* find_registered_window(int window) { return Kernel::get()->core3d_get_window3d(window); }

}  // namespace tve::detail
