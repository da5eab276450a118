#pragma once

#include "core/image/pixel_format.h"

namespace tvc {

/// The format that a number from a script or a file stands for; unknown for any other number.
constexpr PIXEL_FORMAT ConvertInt2Pf(int code) {
  const bool known = (code >= PIXEL_FORMAT_RGB_U8 && code <= PIXEL_FORMAT_RG_U8) || code == PIXEL_FORMAT_SWAPCHAIN;
  return known ? static_cast<PIXEL_FORMAT>(code) : PIXEL_FORMAT_UNKNOWN;
}

}  // namespace tvc
