#pragma once

#include <span>

struct lua_State;

namespace tve {

// Waits of the base libraries that an interruption of a window's script ends (see ScriptWatch), as it ends
// `os.execute` and `tv_utils.thread_sleep`. The libraries' own waits go on through signals.

/// Replaces `io.popen` of the io table at `io` with one whose command, started in a window's script, runs in a process
/// group of its own and is sent SIGTERM when a script of the window is interrupted; reading and closing it then end as
/// the command does. The stream is a file of the io library like any other. Before its command starts it flushes the
/// files that the state has opened (`io.open`, which is wrapped to record them) and the standard streams, passing over
/// one that another thread holds.
void reach_command_waits(lua_State* L, int io);

/// Flushes what the state's scripts have buffered for the files that they opened, the default output and the standard
/// streams, passing over one that another thread holds: for the end of a TERMINATE script, whose files are then
/// written before the end waits for the script threads and the commands.
void flush_script_files(lua_State* L);

/// Closes the commands of `io.popen` that the states' scripts have left open, as a state's end does, but together:
/// each gets the end of its input, and they all have the five seconds that a TERMINATE script has to end, then are sent
/// SIGTERM, with what they have started, and SIGKILL five seconds after that. The files that the states have opened are
/// flushed first. For states that are about to close, on the thread that runs them.
void end_open_commands(std::span<lua_State* const> states);

/// Replaces `sleep` and `select` of LuaSocket's core table at `socket`, and the methods of TCP sockets that wait
/// (`accept`, `connect`, `receive`, `send`), with forms that an interruption of a window's script ends: a sleep, and
/// a select of no sockets, wake as `tv_utils.thread_sleep` does there, and the sockets that a call waits on are shut
/// down, the UDP sockets of a select among them. Their results are otherwise the library's. A UDP socket's own waits
/// are not reached: one that is shut down still has nothing to read, and the library would wait for it again and again.
/// Nor is the wait of `socket.connect`, or of `connect` on a socket made by `socket.tcp()`, without a family, on a
/// socket that the library makes, or makes anew, inside the call. May raise a Lua error.
void reach_socket_waits(lua_State* L, int socket);

}  // namespace tve
