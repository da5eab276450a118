#include "engine/lua/interruption.h"

#include <atomic>
#include <lua.hpp>
#include <mutex>
#include <new>
#include <vector>

namespace tve {
namespace {

/// What a state shares with the threads that interrupt it. It lives in the state, as a full userdata that its
/// registry holds, and the state's extra space points at it.
class Chain {
 public:
  /// A coroutine that the state's code enters, on the thread that runs the state. False when there is no room.
  bool enter(lua_State* co) {
    const std::scoped_lock lock(mutex_);
    try {
      resuming_.push_back(co);
    } catch (const std::bad_alloc&) {
      return false;
    }
    if (hook_) {
      lua_sethook(co, hook_, LUA_MASKCOUNT, 1);
    } else if (lua_gethook(co) == last_hook_) {
      // It kept the hook of an interruption that is over: it was made, or it yielded, while the state was interrupted.
      lua_sethook(co, nullptr, 0, 0);
    }
    return true;
  }

  /// The coroutine that it entered last, which has yielded, returned or failed.
  void leave() {
    const std::scoped_lock lock(mutex_);
    resuming_.pop_back();
  }

  void interrupt(lua_State* L, Interruption::Hook hook) {
    const std::scoped_lock lock(mutex_);
    hook_ = hook;
    lua_sethook(L, hook, LUA_MASKCOUNT, 1);
    for (lua_State* co : resuming_) lua_sethook(co, hook, LUA_MASKCOUNT, 1);
  }

  void resume(lua_State* L) {
    const std::scoped_lock lock(mutex_);
    if (hook_) last_hook_ = hook_;
    hook_ = nullptr;
    lua_sethook(L, nullptr, 0, 0);
  }

 private:
  std::mutex mutex_;
  std::vector<lua_State*> resuming_;
  Interruption::Hook hook_ = nullptr;  // while interrupted
  Interruption::Hook last_hook_ = nullptr;
};

/// The state's extra space, which other threads read: a window's state may open its libraries while it is
/// interrupted.
std::atomic_ref<Chain*> chain_of(lua_State* L) { return std::atomic_ref(*static_cast<Chain**>(lua_getextraspace(L))); }

Chain& upvalue_chain(lua_State* L) { return *static_cast<Chain*>(lua_touserdata(L, lua_upvalueindex(1))); }

/// Calls the function at the bottom of the stack, with the rest as its arguments, while `co` is in the chain, and
/// answers as it does. A failure is raised again once `co` has left the chain; `where` then puts the caller's place
/// before a text, as the library's own `wrap` does.
int call_entering(lua_State* L, lua_State* co, bool where) {
  Chain& chain = upvalue_chain(L);
  if (!chain.enter(co)) return luaL_error(L, "not enough memory");
  const int status = lua_pcall(L, lua_gettop(L) - 1, LUA_MULTRET, 0);
  chain.leave();
  if (status == LUA_OK) return lua_gettop(L);
  if (where && status != LUA_ERRMEM && lua_type(L, -1) == LUA_TSTRING) {
    luaL_where(L, 1);
    lua_insert(L, -2);
    lua_concat(L, 2);
  }
  return lua_error(L);
}

/// `coroutine.resume` and `coroutine.close`: the chain, and the library's own function as the second upvalue.
int enter_argument(lua_State* L) {
  luaL_checktype(L, 1, LUA_TTHREAD);
  lua_State* co = lua_tothread(L, 1);
  lua_pushvalue(L, lua_upvalueindex(2));
  lua_insert(L, 1);
  return call_entering(L, co, false);
}

/// The function that `coroutine.wrap` makes: the chain, the library's own such function and its coroutine.
int enter_wrapped(lua_State* L) {
  lua_State* co = lua_tothread(L, lua_upvalueindex(3));
  lua_pushvalue(L, lua_upvalueindex(2));
  lua_insert(L, 1);
  return call_entering(L, co, true);
}

/// `coroutine.wrap`: the chain, and the library's own `wrap` as the second upvalue.
int wrap(lua_State* L) {
  luaL_checktype(L, 1, LUA_TFUNCTION);
  lua_settop(L, 1);
  lua_pushvalue(L, lua_upvalueindex(2));
  lua_insert(L, 1);
  lua_call(L, 1, 1);
  // The library's function keeps its coroutine as its only upvalue.
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, 1);
  if (!lua_getupvalue(L, 2, 1) || !lua_isthread(L, -1)) return luaL_error(L, "coroutine.wrap made no coroutine");
  lua_pushcclosure(L, enter_wrapped, 3);
  return 1;
}

/// The chain's finaliser, which runs as the state closes: the registry holds the chain until then. Lua finalises in
/// the reverse order of making, so the finalisers of scripts' objects, which may resume coroutines, run before it.
int collect(lua_State* L) {
  chain_of(L).store(nullptr);
  static_cast<Chain*>(lua_touserdata(L, 1))->~Chain();
  return 0;
}

}  // namespace

void Interruption::watch(lua_State* L) {
  auto* chain = new (lua_newuserdatauv(L, sizeof(Chain), 0)) Chain;
  lua_createtable(L, 0, 1);
  lua_pushcfunction(L, collect);
  lua_setfield(L, -2, "__gc");
  lua_setmetatable(L, -2);
  // The registry keeps the chain however a script changes the library.
  lua_pushvalue(L, -1);
  luaL_ref(L, LUA_REGISTRYINDEX);
  const int chain_index = lua_gettop(L);

  luaL_getsubtable(L, LUA_REGISTRYINDEX, LUA_LOADED_TABLE);
  if (lua_getfield(L, -1, LUA_COLIBNAME) == LUA_TTABLE) {
    constexpr luaL_Reg kWatched[] = {{"resume", enter_argument}, {"close", enter_argument}, {"wrap", wrap}};
    for (const auto& [name, function] : kWatched) {
      lua_pushvalue(L, chain_index);
      lua_getfield(L, -2, name);
      lua_pushcclosure(L, function, 2);
      lua_setfield(L, -2, name);
    }
  }
  lua_settop(L, chain_index - 1);
  chain_of(L).store(chain);
}

void Interruption::interrupt(lua_State* L, Hook hook) {
  if (Chain* chain = chain_of(L).load()) {
    chain->interrupt(L, hook);
  } else {
    lua_sethook(L, hook, LUA_MASKCOUNT, 1);
  }
}

void Interruption::resume(lua_State* L) {
  if (Chain* chain = chain_of(L).load()) {
    chain->resume(L);
  } else {
    lua_sethook(L, nullptr, 0, 0);
  }
}

}  // namespace tve
