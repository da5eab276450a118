#pragma once

namespace tvc {

/// Scripts and scene files use these numbers.
enum PIXEL_FORMAT : int {
  PIXEL_FORMAT_UNKNOWN = 0,
  PIXEL_FORMAT_RGB_U8 = 1,
  PIXEL_FORMAT_BGR_U8 = 2,
  PIXEL_FORMAT_RGBA_U8 = 3,
  PIXEL_FORMAT_BGRA_U8 = 4,
  PIXEL_FORMAT_RGB_F32 = 5,
  PIXEL_FORMAT_RGBA_F32 = 6,
  PIXEL_FORMAT_R_F32 = 7,
  // Half floats exist on the GPU only: no image holds pixels in these three.
  PIXEL_FORMAT_RGB_F16 = 8,
  PIXEL_FORMAT_RGBA_F16 = 9,
  PIXEL_FORMAT_R_F16 = 10,
  PIXEL_FORMAT_R_U8 = 11,
  PIXEL_FORMAT_RG_U8 = 12,
  /// Whatever format the window's swapchain has; for render targets.
  PIXEL_FORMAT_SWAPCHAIN = 100,
};

/// How an image stores one pixel.
struct PixelLayout {
  int channels = 0;
  bool is_float = false;

  /// In bytes.
  constexpr int size() const { return channels * (is_float ? static_cast<int>(sizeof(float)) : 1); }
  constexpr bool operator==(const PixelLayout&) const = default;
};

/// No channels for a format that an image cannot hold.
constexpr PixelLayout pixel_layout(PIXEL_FORMAT format) {
  switch (format) {
    case PIXEL_FORMAT_R_U8:
      return {1, false};
    case PIXEL_FORMAT_RG_U8:
      return {2, false};
    case PIXEL_FORMAT_RGB_U8:
    case PIXEL_FORMAT_BGR_U8:
      return {3, false};
    case PIXEL_FORMAT_RGBA_U8:
    case PIXEL_FORMAT_BGRA_U8:
      return {4, false};
    case PIXEL_FORMAT_R_F32:
      return {1, true};
    case PIXEL_FORMAT_RGB_F32:
      return {3, true};
    case PIXEL_FORMAT_RGBA_F32:
      return {4, true};
    default:
      return {};
  }
}

}  // namespace tvc
