#pragma once

namespace cli {

class CommandLine;

/// Turns the options into parameters of the SDK. An option that was not given leaves its parameter alone, and a
/// preset overrides the options for the look and the workload.
void cli_apply_options(const CommandLine& options);

}  // namespace cli
