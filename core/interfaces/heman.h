#pragma once

#include "core/runtime/plugin.h"

namespace tvc {

class Texture;

/// The outside plug-in "heman", which fills the CPU images of textures with generated maps. Each operation gets a
/// colour ramp of `count` positions and as many RGB triplets; the other integers are the plug-in's to interpret.
/// The order of the operations is part of the plug-in ABI.
class HemanInterface : public Plugin {
 public:
  virtual bool generate_color_gradient(Texture* texture, int parameter, int count, const int* positions,
                                       const unsigned char* colors) = 0;
  virtual bool generate_island_map(Texture* first, Texture* second, Texture* third, int a, int b, int c, int count,
                                   const int* positions, const unsigned char* colors) = 0;
  virtual bool generate_planet_map(Texture* first, Texture* second, Texture* third, int a, int b, int c, int count,
                                   const int* positions, const unsigned char* colors) = 0;
};

}  // namespace tvc
