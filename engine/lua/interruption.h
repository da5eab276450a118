#pragma once

struct lua_State;
struct lua_Debug;

namespace tve {

/// Lets another thread interrupt the Lua code that runs in a state, the coroutines that the code is resuming at that
/// moment included. A hook is set only when an interruption comes: until then the code runs at full speed.
///
/// The state keeps the chain of coroutines that it is resuming, which its coroutine library's `resume`, `close` and
/// the functions of `wrap` add to and take from as they enter and leave one.
class Interruption {
 public:
  using Hook = void (*)(lua_State*, lua_Debug*);

  /// Gives `L`, a main state whose coroutine library is open, its chain. May raise a Lua error.
  static void watch(lua_State* L);

  /// Sets `hook` at every instruction on the state and on the coroutines that it is resuming, and on each coroutine
  /// that it resumes afterwards. From any thread, while the state is open.
  static void interrupt(lua_State* L, Hook hook);

  /// Undoes `interrupt` on the state; a coroutine that kept the hook loses it when it is next resumed. On the thread
  /// that runs the state.
  static void resume(lua_State* L);
};

}  // namespace tve
