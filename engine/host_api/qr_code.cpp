#include "engine/host_api/qr_code.h"

#include <algorithm>

#include "core/render/qrcode.h"
#include "core/render/texture.h"
#include "engine/core/default_nodes.h"
#include "engine/host_api/console.h"
#include "engine/host_api/new_texture.h"

using namespace tve;

int tve_utils_qr_code_gen(const char* text, int* texture, int error_correction) {
  return text && with_window(0, [&](Window3D& w) {
           NewTexture made(w);
           return tvc::qrcode::gen_v1(text, made.object().get_data_ptr(), error_correction) &&
                  made.finish({.mipmaps = false}, texture);
         });
}

int tve_utils_qr_code_scan(int texture, int threshold, int* length, char* payload, int* corners) {
  char found[tvc::qrcode::kMaxPayload];
  int found_length = 0;
  const int scanned = with<tvc::Texture>(texture, [&](tvc::Texture& t) {
    return tvc::qrcode::scan_v2(t.get_data_ptr(), threshold, &found_length, found, corners);
  });
  if (length) {
    *length = payload ? std::clamp(*length, 0, found_length) : 0;
    std::copy_n(found, *length, payload);
  }
  return scanned;
}

char* tve::sanitize_qrcode_payload(const char* text) {
  const size_t size = 2 * tvc::utils::view(text).size() + 1;
  char* copy = new char[size]();
  tve_utils_sanitize_string(text, copy, size, tvc::utils::kSanitizeDoublePercent);
  return copy;
}
