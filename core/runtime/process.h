#pragma once

// What a program needs of its own process: standard streams that are there from its start to its end, and commands
// run through the shell. Safe on any thread.
namespace tvc::utils {

/// Opens /dev/null on each of the descriptors 0, 1 and 2 that is closed, as a service manager or a shell's `>&-` can
/// leave them, so that the files that the program opens next do not take their numbers and receive its console
/// output. Call first in `main`, before anything opens a file.
void open_missing_standard_streams();

/// Flushes standard output and standard error, for a process that ends without `exit`. A stream that another thread
/// holds is passed over rather than waited for: a thread that is blocked in a read or a write holds it for ever.
void flush_standard_streams();

/// Ends the process from any thread, whatever the others do: flushes the standard streams that are free and the logs'
/// copies for the terminal, then exits with `status` without running destructors or handlers, so that no library is
/// torn down under a thread that is still in it.
[[noreturn]] void end_at_once(int status);

/// Runs a command line as `system` does: through /bin/sh, waiting for its end. Returns its wait status, which is that
/// of an exit with 127 when the shell cannot be started; -1, with errno set, when the wait fails; for a null command,
/// whether there is a shell.
///
/// Unlike `system`, the caller's SIGINT and SIGQUIT keep their actions meanwhile, so that a stop asked for during the
/// command is not lost. The command starts with no signal blocked, and with the default action of every signal that
/// this process catches.
int run_shell_command(const char* command);

}  // namespace tvc::utils
