#pragma once

#include <cstddef>

#include "core/render/renderer_types.h"
#include "core/runtime/id.h"

namespace tvc {

/// How shaders filter and address a texture. The renderer makes and owns it (`sampler_create`); the fields
/// record what was asked for.
struct TextureSampler {
  int getid() const { return id; }

  const int id = utils::gen_id();
  SAMPLER_FILTERING_MODE filtering = SAMPLER_FILTERING_LINEAR;
  SAMPLER_ADDRESSING_MODE addressing_u = SAMPLER_ADDRESSING_REPEAT;
  SAMPLER_ADDRESSING_MODE addressing_v = SAMPLER_ADDRESSING_REPEAT;
  SAMPLER_ADDRESSING_MODE addressing_w = SAMPLER_ADDRESSING_REPEAT;
  float anisotropy = 1.0f;
  size_t extra = 0;  ///< The last argument of `sampler_create`, which no renderer reads.
};

}  // namespace tvc
