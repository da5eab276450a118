#pragma once

namespace tvc {
class TextureData;
}

namespace tvc::qrcode {

/// No code holds more bytes.
inline constexpr int kMaxPayload = 8896;

/// The version of the decoding library.
const char* get_version();

// The scans log the first code that they can read and write the outputs that are not null: its length, its bytes
// without a terminator, and x and y of its four corners, clockwise from its top left. A scan that finds nothing
// gives 1 as well and leaves the outputs alone; 0 means that the pixels cannot be scanned.

/// Scans one grey byte for each pixel. `payload` has room for kMaxPayload bytes.
int scan_v1(const unsigned char* grey, int width, int height, int* length, char* payload, int* corners);
/// Scans the RGB, BGR, RGBA or R bytes of a texture; pixels above `threshold` count as white. A positive `*length`
/// limits the bytes that are copied.
int scan_v2(TextureData* texture, int threshold, int* length, char* payload, int* corners);

/// Makes the texture a one-channel 2D image of the text's code: a pixel for each module, and a white border of six.
/// `error_correction` runs from 0 (low) to 3 (high). 0, with the texture unchanged, when the text is too long.
int gen_v1(const char* text, TextureData* texture, int error_correction);

}  // namespace tvc::qrcode
