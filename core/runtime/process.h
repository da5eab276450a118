#pragma once

// What a program needs of its own process: standard streams that are there from its start to its end. Safe on any
// thread.
namespace tvc::utils {

/// Opens /dev/null on each of the descriptors 0, 1 and 2 that is closed, as a service manager or a shell's `>&-` can
/// leave them, so that the files that the program opens next do not take their numbers and receive its console
/// output. Call first in `main`, before anything opens a file.
void open_missing_standard_streams();

}  // namespace tvc::utils
