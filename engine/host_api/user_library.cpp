#include "engine/host_api/user_library.h"

#include <map>
#include <memory>

#include "core/render/renderer.h"
#include "core/runtime/dynamic_library.h"
#include "core/runtime/id.h"
#include "core/runtime/log.h"
#include "core/runtime/process.h"
#include "engine/host_api/lookup.h"

using namespace tve;

namespace {

struct TVE_DyLib {
  tvc::DynamicLibrary code;
  int (*start)(TVE_DyLibWindow*, int, int, const char*, int) = nullptr;
  int (*stop)(const char*, int) = nullptr;
  int (*frame)(float, const char*, int) = nullptr;
  int (*resize)(int, int, const char*, int) = nullptr;
  int (*set_message)(const char*) = nullptr;
  const char* (*get_message)() = nullptr;

  template <typename Function>
  void look_up(const char* name, Function*& function) {
    tvc::tracef("%s() function pointer %s", name, code.resolve(name, function) ? "found" : "NOT found");
  }
};

constexpr int kReserved = 0;

/// The loaded libraries. One that a thread is calling stays open until that call returns.
class Libraries {
 public:
  /// Never destroyed, since a library may have threads of its own running until the program unloads them all, which
  /// the end of the process does.
  static Libraries& get() {
    static auto* const libraries = [] {
      tvc::utils::at_process_end(tve_utils_dylib_unload_all);
      return new Libraries;
    }();
    return *libraries;
  }

  int add(std::shared_ptr<const TVE_DyLib> library) {
    const tvc::ScopedLock lock(lock_);
    return loaded_.emplace(tvc::utils::gen_id(), std::move(library)).first->first;
  }

  std::shared_ptr<const TVE_DyLib> find(int id) {
    const tvc::ScopedLock lock(lock_);
    const auto found = loaded_.find(id);
    return found == loaded_.end() ? nullptr : found->second;
  }

  bool remove(int id) {
    const auto closed_after_unlocking = find(id);
    const tvc::ScopedLock lock(lock_);
    return loaded_.erase(id) > 0;
  }

  void remove_all() {
    std::map<int, std::shared_ptr<const TVE_DyLib>> unloading;
    {
      const tvc::ScopedLock lock(lock_);
      unloading.swap(loaded_);
    }
    while (!unloading.empty()) unloading.erase(std::prev(unloading.end()));
  }

 private:
  tvc::ThreadLock lock_;
  /// Ids grow with each load, so this is the order of loading.
  std::map<int, std::shared_ptr<const TVE_DyLib>> loaded_;
};

template <typename Result, typename EntryPoint, typename... Arguments>
int call(int id, Result* result, EntryPoint TVE_DyLib::*entry_point, Arguments... arguments) {
  const auto library = Libraries::get().find(id);
  if (!library) return 0;
  const EntryPoint function = (*library).*entry_point;
  put(result, function ? function(arguments...) : Result{});
  return 1;
}

}  // namespace

int tve_utils_dylib_load(int window, const char* path, int* library) {
  if (tvc::utils::is_empty(path) || !find_window(window)) return 0;
  tvc::tracef("Loading %s...", path);
  auto loaded = std::make_shared<TVE_DyLib>();
  loaded->code = tvc::DynamicLibrary(std::string(path));
  if (!loaded->code) {
    tvc::tracef_error("Unable to load %s - Error: %s", path, loaded->code.error().c_str());
    return 0;
  }
  loaded->look_up("tve_dylib_start", loaded->start);
  loaded->look_up("tve_dylib_stop", loaded->stop);
  loaded->look_up("tve_dylib_frame", loaded->frame);
  loaded->look_up("tve_dylib_resize", loaded->resize);
  loaded->look_up("tve_dylib_set_message", loaded->set_message);
  loaded->look_up("tve_dylib_get_message", loaded->get_message);
  put(library, Libraries::get().add(std::move(loaded)));
  return 1;
}

int tve_utils_dylib_unload(int window, int library) { return find_window(window) && Libraries::get().remove(library); }

void tve_utils_dylib_unload_all() { Libraries::get().remove_all(); }

int tve_utils_dylib_start(int window, int library, int a, int b, const char* message, int* result) {
  return with_renderer(window, [&](tvc::Renderer& renderer, Window3D& w) {
    const auto* x_window = static_cast<const unsigned long*>(w.get_native_window());
    TVE_DyLibWindow description{w.get_display(), x_window ? *x_window : 0,
                                renderer.render_window_opengl_get_ctx(w.get_render_window())};
    return call(library, result, &TVE_DyLib::start, &description, a, b, message, kReserved);
  });
}

int tve_utils_dylib_stop(int, int library, const char* message, int* result) {
  return call(library, result, &TVE_DyLib::stop, message, kReserved);
}

int tve_utils_dylib_frame(int, int library, const char* message, int* result, float time) {
  return call(library, result, &TVE_DyLib::frame, time, message, kReserved);
}

int tve_utils_dylib_resize(int, int library, int width, int height, const char* message, int* result) {
  return call(library, result, &TVE_DyLib::resize, width, height, message, kReserved);
}

int tve_utils_dylib_set_message(int, int library, const char* message, int* result) {
  return call(library, result, &TVE_DyLib::set_message, message);
}

const char* tve_utils_dylib_get_message(int, int library) {
  const char* message = nullptr;
  call(library, &message, &TVE_DyLib::get_message);
  return message;
}
