#include "core/runtime/dynamic_library.h"

#include <dlfcn.h>

#include "core/runtime/text.h"

namespace tvc {

DynamicLibrary::DynamicLibrary(std::initializer_list<std::string> candidates) : error_("no file name") {
  for (const std::string& file : candidates) {
    // An empty name would open the running program.
    if (file.empty()) continue;
    handle_ = dlopen(file.c_str(), RTLD_LAZY);
    error_ = handle_ ? "" : utils::view(dlerror());
    if (handle_) {
      file_ = file;
      break;
    }
  }
}

DynamicLibrary& DynamicLibrary::operator=(DynamicLibrary&& other) noexcept {
  if (this != &other) {
    close();
    handle_ = std::exchange(other.handle_, nullptr);
    file_ = std::move(other.file_);
    error_ = std::move(other.error_);
  }
  return *this;
}

void DynamicLibrary::close() {
  if (handle_) dlclose(std::exchange(handle_, nullptr));
}

void* DynamicLibrary::symbol(const char* name) const { return handle_ && name ? dlsym(handle_, name) : nullptr; }

}  // namespace tvc
