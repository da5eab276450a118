// Linked into every program of a build with the address sanitizer.
//
// The leak checker runs when the process ends. By then Mesa may have unloaded its driver, and the Vulkan loader its
// drivers and layers, taking with them the globals that held their caches (which then count as lost) and the code
// that a report must name. So no library of the system is unmapped here: a report names the library that leaked,
// and tests/support/lsan.supp can tell the system's leaks from ours. The project's own plug-ins still unload.

#include <dlfcn.h>
#include <link.h>

#include <string_view>

namespace {

bool is_system_library(std::string_view path) {
  for (const std::string_view folder : {"/lib/", "/lib64/", "/usr/lib/", "/usr/lib64/"}) {
    if (path.starts_with(folder)) return true;
  }
  return false;
}

}  // namespace

/// A program's own definition comes before every library's, so this stands in for every caller in the process.
extern "C" int dlclose(void* handle) noexcept {
  static const auto next = reinterpret_cast<int (*)(void*)>(dlsym(RTLD_NEXT, "dlclose"));
  link_map* library = nullptr;
  if (dlinfo(handle, RTLD_DI_LINKMAP, &library) == 0 && library && is_system_library(library->l_name)) {
    dlopen(library->l_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
  }
  return next(handle);
}
