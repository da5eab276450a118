#pragma once

// The OpenEXR reader, a library of its own that links the OpenEXR libraries and is opened when the first OpenEXR
// file is read (see codec_exr.cpp): every library that a program links costs each of its starts, and most read no
// OpenEXR file. Its interface is plain C. Its functions read a whole file from memory, throw nothing, keep nothing
// between calls and may be called from any thread; a file that they refuse leaves the reason in `reason`, a phrase
// such as "it is damaged: ...", cut to `reason_size` bytes with its terminator.

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/// The file of the library, found beside the core library by the core library's search path.
#define TVC_EXR_READER_FILE "libtarvon_exr.so"

enum TvcExrResult {
  TVC_EXR_READ = 0,     ///< planned, or decoded
  TVC_EXR_REFUSED = 1,  ///< refused, for the reason given
  /// Wider or higher than the `largest_side` given: `width` and `height` are set, and the caller words the refusal.
  TVC_EXR_BEYOND_SIDE = 2,
  /// Memory that the headers or the decoding needed could not be had: the caller words the refusal.
  TVC_EXR_SHORT_OF_MEMORY = 3,
};

/// What a file's headers promise of the image that is read from it: the colours of its first image part.
typedef struct TvcExrPlan {
  int64_t width, height;
  /// What the decoder holds besides the image while it decodes, in bytes.
  uint64_t decoder_bytes;
} TvcExrPlan;

/// Reads the headers of `file` alone and plans its reading, holding them to the file's size. `largest_side` is the
/// widest and highest image taken; 0 sets no bound.
typedef int TvcExrPlanFunction(const uint8_t* file, size_t size, uint64_t largest_side, TvcExrPlan* plan, char* reason,
                               size_t reason_size);
/// Decodes the image that `tvc_exr_plan` plans, with the same `largest_side`, as RGBA floats into `pixels`, which holds
/// `pixel_count` pixels of 4 floats, cleared by the caller: the samples that a damaged file leaves out stay so.
typedef int TvcExrDecodeFunction(const uint8_t* file, size_t size, uint64_t largest_side, float* pixels,
                                 uint64_t pixel_count, char* reason, size_t reason_size);

TvcExrPlanFunction tvc_exr_plan;
TvcExrDecodeFunction tvc_exr_decode;

#ifdef __cplusplus
}
#endif
