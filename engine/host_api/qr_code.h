#pragma once

// QR codes in the textures of the calling script's window.

/// Makes a one-channel texture of a text's code: a pixel for each module, and a white border of six. `error_correction`
/// runs from 0 (low) to 3 (high). 0 when the text is too long.
int tve_utils_qr_code_gen(const char* text, int* texture, int error_correction);

/// Reads the first code in a texture of 8-bit channels, whose pixels above `threshold` count as white. `length` brings
/// the size of `payload` and takes back the bytes copied, without a terminator: 0 when there is no code. `corners` gets
/// x and y of the code's four corners. Returns 0 only when the texture cannot be scanned.
int tve_utils_qr_code_scan(int texture, int threshold, int* length, char* payload, int* corners);

namespace tve {

/// A copy of a text with each '%' doubled, for use as a format. Release it with delete[].
char* sanitize_qrcode_payload(const char* text);

}  // namespace tve
