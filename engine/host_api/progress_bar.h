#pragma once

// The progress bar of the wait screen that a window can show while it starts. Percentages are kept within 0 to 100.

/// Advances the bar of the script's window. A null caption keeps the old one.
void tve_utils_progress_bar_inc(float step, const char* caption);

/// Sets the bar of the script's window. A null caption keeps the old one.
void tve_utils_progress_bar_set_params(float percent, const char* caption);

/// Sets a window's percentage or caption.
int tve_utils_set_progress_bar_percent(int window, float percent);
int tve_utils_set_progress_bar_caption(int window, const char* caption);
