#pragma once

// How host functions reach an optional plug-in. While it is absent they return 0 and write nothing.

#include "engine/core/core3d.h"
#include "engine/core/plugin_registry.h"
#include "engine/host_api/lookup.h"

namespace tve {

/// Whether an absent plug-in's file is looked for. Functions that make a family's first object load it; those that
/// act on such objects do not.
enum class Access { kLoad, kIfLoaded };

/// One way to the plug-in of a kind: `using Sound = Bridge<tvc::Audio, PluginKind::kFmod, Access::kIfLoaded>`.
template <typename Interface, PluginKind Kind, Access How>
struct Bridge {
  /// The plug-in as the registry holds it, or null while it is absent.
  static tvc::Plugin* plugin() {
    Core3D* core = Kernel::get()->get_core3d();
    if (!core) return nullptr;
    return How == Access::kLoad ? core->plugins().load(Kind) : core->plugins().get(Kind);
  }

  /// Null while the plug-in is absent.
  static Interface* get() { return static_cast<Interface*>(plugin()); }

  /// `action(Interface&)`, with results as in lookup.h.
  template <typename Action>
  static auto with(Action action) {
    Interface* plugin = get();
    return detail::act(action, plugin, plugin);
  }

  /// `action(Interface&, Window3D&)`; also 0 for an unknown window.
  template <typename Action>
  static auto with_window(int window, Action action) {
    Interface* plugin = get();
    Window3D* found = find_window(window);
    return detail::act(action, found ? plugin : nullptr, found);
  }

  /// `action(Interface&, T&)`; also 0 unless `id` names a `T` of the window.
  template <typename T, typename Action>
  static auto with(int window, int id, Action action) {
    Interface* plugin = get();
    const Window3D* found = find_window(window);
    T* node = found ? find<T>(*found, id) : nullptr;
    return detail::act(action, node ? plugin : nullptr, node);
  }

  /// Calls one operation and returns its result, or 1 when it has none.
  template <typename Operation, typename... Arguments>
  static auto call(Operation operation, Arguments... arguments) {
    return with([&](Interface& plugin) { return (plugin.*operation)(arguments...); });
  }

  /// Calls one operation, writes its result to `out` unless that is null, and returns 1.
  template <typename Out, typename Operation, typename... Arguments>
  static int ask(Out* out, Operation operation, Arguments... arguments) {
    return with([&](Interface& plugin) { put(out, (plugin.*operation)(arguments...)); });
  }

  /// The same for an operation that gives a new id, but returns whether that id is above 0.
  template <typename Operation, typename... Arguments>
  static int create(int* id, Operation operation, Arguments... arguments) {
    return with([&](Interface& plugin) {
      const int created = (plugin.*operation)(arguments...);
      put(id, created);
      return created > 0;
    });
  }
};

/// An object of the calling script's window, or null, for operations that are given null for an unknown id.
template <typename T>
T* find_own(int id) {
  return with_window(0, [&](Window3D& window) { return find<T>(window, id); });
}

}  // namespace tve
