#pragma once

/// Starts the runtime: the application directory, the registry, the engine with its log and plug-ins, and the
/// shared block.
int qz_init();
/// Undoes qz_init(), and closes the assets archive.
int qz_terminate();

/// The application directory with its closing slash, worked out at the first use.
const char* qz_get_app_dir();
