#pragma once

// The CSV files of sensor readings. They lie in the export folder, which is made if need be. A file that exists is
// added to, without a second header. One that cannot be written is reported, and fails the run. One thread at a time
// may call these.

/// Opens the GPU monitor's log. 0 when no GPU has live sensors, or the file cannot be opened.
int qz_gpumon_init_log_csv();
/// Adds a row for each GPU, or for the one that is chosen. 0 while the log is not open, and when the rows cannot be
/// written, which closes it.
int qz_gpumon_update_log_csv();
int qz_gpumon_close_log_csv();

/// Makes the log in GPU-Z's columns. Nothing on Linux supplies its rows, so it holds only the header.
int qz_gpuz_init_log_csv();
