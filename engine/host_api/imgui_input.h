#pragma once

// The UI's keyboard. Both functions may be called from any thread; what they report arrives with the next frame.

/// Types a character. Codes outside 1 to 65535 are dropped.
void tve_imgui_add_input_char(unsigned code);
/// Presses a key for a `state` of 1, and releases it for any other.
void tve_imgui_set_key(unsigned key, int state);
