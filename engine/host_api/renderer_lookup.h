#pragma once

// What the host functions that only hand their arguments to a renderer share.

#include <cstddef>
#include <cstdint>

#include "core/render/renderer.h"
#include "core/runtime/text.h"
#include "engine/core/core3d.h"
#include "engine/core/window_registry.h"
#include "engine/host_api/lookup.h"
#include "engine/host_api/renderer_drawing.h"

namespace tve {

/// The size of a caller's buffer for a name or a version text, terminator included.
inline constexpr std::size_t kNameCapacity = 128;

/// Null for an unknown window, and for one without a renderer.
inline tvc::Renderer* find_renderer(int window) {
  const Window3D* found = find_window(window);
  return found ? found->get_renderer() : nullptr;
}

/// `with_renderer` for the window that the calling thread renders.
template <typename Action>
auto with_thread_renderer(Action action) {
  Window3D* found = with_core([](Core3D& core) { return core.windows().get_win3d_from_cur_thread(); });
  return detail::act(action, found ? found->get_renderer() : nullptr, found);
}

/// Calls one operation of a renderer. Gives its result, 1 when it has none, and 0 without a renderer.
template <auto Operation, typename... Arguments>
auto call(tvc::Renderer* renderer, Arguments... arguments) {
  const auto action = [&](tvc::Renderer& r) { return (r.*Operation)(arguments...); };
  return detail::act(action, renderer, renderer);
}

template <auto Operation, typename... Arguments>
auto call(int window, Arguments... arguments) {
  return call<Operation>(find_renderer(window), arguments...);
}

/// Writes an operation's result to `out` and gives 1. Without a renderer or `out` it calls nothing and gives 0.
template <auto Operation, typename Out, typename... Arguments>
int ask(tvc::Renderer* renderer, Out* out, Arguments... arguments) {
  if (!renderer || !out) return 0;
  *out = static_cast<Out>((renderer->*Operation)(arguments...));
  return 1;
}

template <auto Operation, typename Out, typename... Arguments>
int ask(int window, Out* out, Arguments... arguments) {
  return ask<Operation>(find_renderer(window), out, arguments...);
}

/// Copies as much of `text` as fits, terminated, and gives 1; 0 when either is null.
inline int put_text(char* buffer, const char* text, std::size_t capacity = kNameCapacity) {
  if (!buffer || !text || capacity == 0) return 0;
  tvc::utils::copy_text(buffer, capacity, text);
  return 1;
}

}  // namespace tve
