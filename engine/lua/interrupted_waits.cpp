#include "engine/lua/interrupted_waits.h"

#include <sys/select.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <lua.hpp>
#include <new>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "core/runtime/process.h"
#include "engine/core/script_threads.h"
#include "engine/core/script_watch.h"

namespace tve {
namespace {

// --- Commands

/// A stream of `io.popen`: a file of the io library, which reads only the part that it defines.
struct CommandStream {
  luaL_Stream stream;
  tvc::utils::ShellPipe pipe;
  std::uint64_t ticket;   // of the window's watch, or 0
  bool on_script_thread;  // watched by the thread's stop
};

/// The registry's key of the commands that the state's scripts have started, weakly held, closed or not.
constexpr char kCommands = 0;
/// The registry's key of the files that the state's scripts have opened with `io.open`, weakly held, closed or not.
constexpr char kFiles = 0;

/// Makes a table whose keys are held weakly the registry's entry at `key`.
void make_weak_set(lua_State* L, const char* key) {
  lua_newtable(L);
  lua_createtable(L, 0, 1);
  lua_pushliteral(L, "k");
  lua_setfield(L, -2, "__mode");
  lua_setmetatable(L, -2);
  lua_rawsetp(L, LUA_REGISTRYINDEX, key);
}

/// Adds the value at the top of the stack to the registry's set at `key`.
void add_to_set(lua_State* L, const char* key) {
  lua_rawgetp(L, LUA_REGISTRYINDEX, key);
  lua_pushvalue(L, -2);
  lua_pushboolean(L, 1);
  lua_rawset(L, -3);
  lua_pop(L, 1);
}

int close_command(lua_State* L);

/// Closes the command's stream, waits for its end, and forgets it: the results of pclose().
int finish(CommandStream& command, std::optional<std::chrono::milliseconds> patience = {}) {
  const std::uint64_t ticket = command.ticket;
  const int target = command.pipe.target();
  const bool on_script_thread = command.on_script_thread;
  return command.pipe.close(
      [&] {
        ScriptWatch::forget_open_command(ticket);
        if (on_script_thread) ScriptThreads::forget_open_command(target);
      },
      patience);
}

/// What the io library calls to close the stream at index 1, once: the results of pclose(). A stream of a window's
/// script that is collected outside a run gives its command the time that a TERMINATE script has to end; then it is
/// ended, so that a command that a script left running does not hold the program's end.
int close_command(lua_State* L) {
  auto* const command = static_cast<CommandStream*>(luaL_checkudata(L, 1, LUA_FILEHANDLE));
  std::optional<std::chrono::milliseconds> patience;
  if (command->ticket != 0 && !ScriptWatch::in_run()) patience = ScriptWatch::kTimeToCleanUp;
  const int status = finish(*command, patience);
  // Lua takes errno for the cause of a failure, which only -1 is.
  if (status != -1) errno = 0;
  return luaL_execresult(L, status);
}

/// Flushes the file of the io library at the top of the stack, unless it is closed or another thread holds it.
void flush_if_free(lua_State* L) {
  const auto* file = static_cast<luaL_Stream*>(luaL_testudata(L, -1, LUA_FILEHANDLE));
  if (!file || !file->closef || !file->f || file->f == stdout || file->f == stderr || ftrylockfile(file->f) != 0) {
    return;
  }
  std::fflush(file->f);
  funlockfile(file->f);
}

/// Flushes what the script has buffered for the files that a command may write to as well: the program's standard
/// output and error, the script's default output and the files that its state has opened. A stream that another thread
/// holds, blocked in a read or a write that may never end, is passed over, rather than waited for as a flush of all
/// the program's streams at once would wait, holding the list of streams that every open and close takes.
void flush_shared_outputs(lua_State* L) {
  tvc::utils::flush_standard_streams();
  // The io library's key of its default output.
  lua_getfield(L, LUA_REGISTRYINDEX, "_IO_output");
  flush_if_free(L);
  lua_pop(L, 1);
  if (lua_rawgetp(L, LUA_REGISTRYINDEX, &kFiles) == LUA_TTABLE) {
    lua_pushnil(L);
    while (lua_next(L, -2) != 0) {
      lua_pop(L, 1);
      flush_if_free(L);
    }
  }
  lua_pop(L, 1);
}

/// `io.open`, the io library's own at upvalue 1, which also records the file for flush_shared_outputs().
int open_file(lua_State* L) {
  const int arguments = lua_gettop(L);
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, 1);
  lua_call(L, arguments, LUA_MULTRET);
  if (luaL_testudata(L, 1, LUA_FILEHANDLE)) {
    lua_pushvalue(L, 1);
    add_to_set(L, &kFiles);
  }
  return lua_gettop(L);
}

/// `io.popen(command [, mode])`, with the io library's arguments and results.
int open_command(lua_State* L) {
  const char* const command = luaL_checkstring(L, 1);
  const char* const mode = luaL_optstring(L, 2, "r");
  luaL_argcheck(L, (mode[0] == 'r' || mode[0] == 'w') && mode[1] == '\0', 2, "invalid mode");
  // As the io library's: what the program has buffered comes before what the command writes to the same file.
  flush_shared_outputs(L);
  // Made and recorded first, so that nothing can raise once the command runs; closed until it does.
  auto* const made = static_cast<CommandStream*>(lua_newuserdatauv(L, sizeof(CommandStream), 0));
  made->stream = {nullptr, nullptr};
  luaL_setmetatable(L, LUA_FILEHANDLE);
  add_to_set(L, &kCommands);
  tvc::utils::ShellPipe pipe = tvc::utils::ShellPipe::open(command, mode[0] == 'r');
  if (!pipe.stream()) return luaL_fileresult(L, 0, command);
  new (&made->pipe) tvc::utils::ShellPipe(std::move(pipe));
  made->ticket = ScriptWatch::watch_open_command(made->pipe.target());
  made->on_script_thread = ScriptThreads::watch_open_command(made->pipe.target(), command);
  made->stream = {made->pipe.stream(), close_command};
  return 1;
}

// --- Sockets

/// LuaSocket's classes of sockets, by their `getfd`: those of TCP, then those of UDP.
constexpr std::array<const char*, 3> kTcpClasses = {"tcp{master}", "tcp{client}", "tcp{server}"};
constexpr std::array<const char*, 2> kUdpClasses = {"udp{connected}", "udp{unconnected}"};
constexpr std::array<const char*, 4> kWaitingMethods = {"accept", "connect", "receive", "send"};

/// The sockets that a call waits on, at most the two sets of a select.
struct Sockets {
  std::array<int, 2 * FD_SETSIZE> descriptors;
  std::size_t count = 0;

  std::span<const int> all() const { return {descriptors.data(), count}; }
};

/// Adds the descriptor of the value at `index`, when it is a socket of the library, which the function at `getfd`
/// gives.
void add_socket(lua_State* L, int index, int getfd, Sockets& sockets) {
  index = lua_absindex(L, index);
  lua_pushvalue(L, getfd);
  lua_pushvalue(L, index);
  lua_call(L, 1, 1);
  const lua_Number descriptor = lua_tonumber(L, -1);
  lua_pop(L, 1);
  // A closed socket gives -1.
  if (descriptor >= 0 && descriptor < FD_SETSIZE && sockets.count < sockets.descriptors.size()) {
    sockets.descriptors[sockets.count++] = static_cast<int>(descriptor);
  }
}

/// Calls the library's function, upvalue 1, with the arguments, while the run is watched as waiting on the sockets.
int call_waiting_on(lua_State* L, const Sockets& sockets) {
  const int arguments = lua_gettop(L);
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, 1);
  int status = LUA_OK;
  {
    const ScriptWatch::SocketWait wait(sockets.all());
    status = lua_pcall(L, arguments, LUA_MULTRET, 0);
  }
  if (status == LUA_OK) return lua_gettop(L);
  // An argument error of the library, called from here, names no function and no place: raised again from this call,
  // it reads as the library's own would.
  std::size_t length = 0;
  const char* const text = lua_type(L, -1) == LUA_TSTRING ? lua_tolstring(L, -1, &length) : nullptr;
  constexpr std::string_view kUnnamed = " to '?' (";
  int argument = 0;
  int taken = 0;
  if (text && std::sscanf(text, "bad argument #%d%n", &argument, &taken) == 1 &&
      std::string_view(text + taken, length - taken).starts_with(kUnnamed) && text[length - 1] == ')') {
    const std::size_t from = taken + kUnnamed.size();
    lua_pushlstring(L, text + from, length - from - 1);
    return luaL_argerror(L, argument, lua_tostring(L, -1));
  }
  return lua_error(L);
}

/// A method of a socket that may wait: upvalue 1 is the library's method, upvalue 2 the class's `getfd`.
int waiting_method(lua_State* L) {
  Sockets sockets;
  const bool tcp =
      std::ranges::any_of(kTcpClasses, [&](const char* name) { return luaL_testudata(L, 1, name) != nullptr; });
  if (ScriptWatch::in_run() && tcp) add_socket(L, 1, lua_upvalueindex(2), sockets);
  return call_waiting_on(L, sockets);
}

/// The registry's key of the sockets that `socket.tcp()` made, weakly held. A connect of such a socket that has a
/// descriptor (one whose earlier connect failed) closes it and makes another inside the call, so that a number
/// recorded for it could name another thread's file by the time it is shut down.
constexpr char kWithoutFamily = 0;

/// `connect` of a TCP socket: as waiting_method, but nothing is recorded for a socket made without a family, whose
/// wait is left to the last step.
int waiting_connect(lua_State* L) {
  lua_rawgetp(L, LUA_REGISTRYINDEX, &kWithoutFamily);
  lua_pushvalue(L, 1);
  const bool without_family = lua_rawget(L, -2) != LUA_TNIL;
  lua_pop(L, 2);
  return without_family ? call_waiting_on(L, {}) : waiting_method(L);
}

/// `socket.tcp()`, upvalue 1 the library's: the socket is noted as one without a family.
int tcp_without_family(lua_State* L) {
  const int arguments = lua_gettop(L);
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, 1);
  lua_call(L, arguments, LUA_MULTRET);
  if (lua_type(L, 1) == LUA_TUSERDATA) {
    lua_rawgetp(L, LUA_REGISTRYINDEX, &kWithoutFamily);
    lua_pushvalue(L, 1);
    lua_pushboolean(L, 1);
    lua_rawset(L, -3);
    lua_pop(L, 1);
  }
  return lua_gettop(L);
}

/// Whether the argument is a set that holds nothing for select: nil, or a table without a first element.
bool is_empty_set(lua_State* L, int index) {
  if (lua_isnoneornil(L, index)) return true;
  if (!lua_istable(L, index)) return false;
  const bool empty = lua_geti(L, index, 1) == LUA_TNIL;
  lua_pop(L, 1);
  return empty;
}

/// The `getfd` of the library for a socket at `index`, pushed; false, with nothing pushed, for any other value.
bool push_getfd(lua_State* L, int index) {
  const auto of_class = [&](const auto& classes, int getfd) {
    if (lua_isnil(L, getfd)) return false;
    if (std::ranges::none_of(classes, [&](const char* name) { return luaL_testudata(L, index, name) != nullptr; })) {
      return false;
    }
    lua_pushvalue(L, getfd);
    return true;
  };
  index = lua_absindex(L, index);
  return of_class(kTcpClasses, lua_upvalueindex(2)) || of_class(kUdpClasses, lua_upvalueindex(3));
}

/// `socket.select(receive, send [, timeout])`: upvalue 1 is the library's, 2 and 3 the `getfd` of TCP and UDP.
int select(lua_State* L) {
  lua_settop(L, 3);
  if (is_empty_set(L, 1) && is_empty_set(L, 2)) {
    // A sleep, which the library's select would sleep through signals.
    const double seconds = luaL_optnumber(L, 3, -1);
    const std::chrono::nanoseconds time = seconds >= 0
                                              ? std::chrono::duration_cast<std::chrono::nanoseconds>(
                                                    std::chrono::duration<double>(std::min<double>(seconds, INT_MAX)))
                                              : std::chrono::nanoseconds(ScriptThreads::kLongestSleep);
    // As the library's, on a script thread too, whose stop waits for it.
    if (!ScriptWatch::sleep(time)) return luaL_error(L, "%s", kDemoIsStopping);
    // What the library answers once the time is over.
    lua_pushinteger(L, 0);
    lua_replace(L, 3);
    return call_waiting_on(L, {});
  }
  Sockets sockets;
  if (ScriptWatch::in_run()) {
    for (const int set : {1, 2}) {
      if (!lua_istable(L, set)) continue;
      for (lua_Integer i = 1; lua_geti(L, set, i) != LUA_TNIL; ++i) {
        if (push_getfd(L, -1)) {
          add_socket(L, -2, lua_gettop(L), sockets);
          lua_pop(L, 1);
        }
        lua_pop(L, 1);
      }
      lua_pop(L, 1);
    }
  }
  return call_waiting_on(L, sockets);
}

/// `socket.sleep(seconds)`, within the library's bounds. On a script thread it sleeps as the library's does, which the
/// thread's stop waits for.
int sleep(lua_State* L) {
  const double seconds = std::clamp<double>(luaL_checknumber(L, 1), 0, INT_MAX);
  const auto time = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::duration<double>(seconds));
  if (ScriptWatch::sleep(time)) return 0;
  return luaL_error(L, "%s", kDemoIsStopping);
}

/// Pushes the class's `__index` table, or nothing and false when there is no such class.
bool push_methods(lua_State* L, const char* name) {
  if (luaL_getmetatable(L, name) != LUA_TTABLE) {
    lua_pop(L, 1);
    return false;
  }
  const bool found = lua_getfield(L, -1, "__index") == LUA_TTABLE;
  lua_remove(L, -2);
  if (!found) lua_pop(L, 1);
  return found;
}

/// Wraps the methods of the classes that wait, when `wrap` is set; pushes the classes' `getfd` (nil when they have
/// none).
void reach_methods(lua_State* L, std::span<const char* const> classes, bool wrap) {
  lua_pushnil(L);
  const int getfd = lua_gettop(L);
  for (const char* name : classes) {
    if (!push_methods(L, name)) continue;
    const int methods = lua_gettop(L);
    if (lua_getfield(L, methods, "getfd") == LUA_TFUNCTION) {
      lua_replace(L, getfd);
    } else {
      lua_pop(L, 1);
    }
    for (const char* method : kWaitingMethods) {
      if (!wrap || lua_getfield(L, methods, method) != LUA_TFUNCTION || lua_isnil(L, getfd)) {
        if (wrap) lua_pop(L, 1);
        continue;
      }
      lua_pushvalue(L, getfd);
      lua_pushcclosure(L, std::string_view(method) == "connect" ? waiting_connect : waiting_method, 2);
      lua_setfield(L, methods, method);
    }
    lua_pop(L, 1);
  }
}

}  // namespace

void reach_command_waits(lua_State* L, int io) {
  io = lua_absindex(L, io);
  make_weak_set(L, &kCommands);
  make_weak_set(L, &kFiles);
  lua_pushcfunction(L, open_command);
  lua_setfield(L, io, "popen");
  lua_getfield(L, io, "open");
  lua_pushcclosure(L, open_file, 1);
  lua_setfield(L, io, "open");
}

void flush_script_files(lua_State* L) { flush_shared_outputs(L); }

void end_open_commands(std::span<lua_State* const> states) {
  std::vector<CommandStream*> open;
  for (lua_State* L : states) {
    if (lua_rawgetp(L, LUA_REGISTRYINDEX, &kCommands) != LUA_TTABLE) {
      lua_pop(L, 1);
      continue;
    }
    lua_pushnil(L);
    while (lua_next(L, -2) != 0) {
      auto* const command = static_cast<CommandStream*>(lua_touserdata(L, -2));
      if (command && command->stream.closef == close_command) open.push_back(command);
      lua_pop(L, 1);
    }
    lua_pop(L, 1);
  }
  if (open.empty()) return;
  // What the scripts wrote is in their files before anything waits for the commands: what ends the program meanwhile,
  // a second signal or a kill, would leave it unwritten.
  for (lua_State* L : states) flush_shared_outputs(L);
  std::vector<tvc::utils::ShellPipe*> pipes;
  for (CommandStream* command : open) pipes.push_back(&command->pipe);
  tvc::utils::ShellPipe::end_together(pipes, ScriptWatch::kTimeToCleanUp);
  for (CommandStream* command : open) {
    finish(*command);
    // Closed, as the io library marks its files.
    command->stream = {nullptr, nullptr};
  }
}

void reach_socket_waits(lua_State* L, int socket) {
  socket = lua_absindex(L, socket);
  const int top = lua_gettop(L);
  reach_methods(L, kTcpClasses, true);
  // A UDP socket that is shut down still gives nothing to read, and the library's wait would go round for ever.
  reach_methods(L, kUdpClasses, false);
  if (lua_getfield(L, socket, "select") == LUA_TFUNCTION) {
    lua_pushvalue(L, top + 1);
    lua_pushvalue(L, top + 2);
    lua_pushcclosure(L, select, 3);
    lua_setfield(L, socket, "select");
  } else {
    lua_pop(L, 1);
  }
  lua_pushcfunction(L, sleep);
  lua_setfield(L, socket, "sleep");
  lua_newtable(L);
  lua_createtable(L, 0, 1);
  lua_pushliteral(L, "k");
  lua_setfield(L, -2, "__mode");
  lua_setmetatable(L, -2);
  lua_rawsetp(L, LUA_REGISTRYINDEX, &kWithoutFamily);
  if (lua_getfield(L, socket, "tcp") == LUA_TFUNCTION) {
    lua_pushcclosure(L, tcp_without_family, 1);
    lua_setfield(L, socket, "tcp");
  } else {
    lua_pop(L, 1);
  }
  lua_settop(L, top);
}

}  // namespace tve
