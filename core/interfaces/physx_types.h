#pragma once

// What the three PhysX interfaces share. They name their operations alike but order them differently, so they cannot
// have a common base.
//
// Scenes, materials, actors, joints, cloths and particle systems live in the plug-in and are named by the ids that
// their creators give, above 0 on success; the engine hands any id back unchecked. Engine objects are lent for the
// call. Values called v1, v2 ... come from the script as they are, and mean what the plug-in says.

#include <cstddef>

#include "core/math/quat.h"
#include "core/math/vec.h"

namespace tvc {
class Mesh;
class Object;
class VertexPool;
struct ParticlePool;
}  // namespace tvc

namespace tve {

enum PhysXBroadphase : int { kBroadphaseSap = 1, kBroadphaseMbp, kBroadphaseGpu, kBroadphaseAbp };

/// How a scene is to be made. The layouts are part of the plug-in ABI.
struct physx3_scene_conf {
  tvc::vec4 gravity{0, -10, 0, 1};
  float float_param = 2;
  bool flag_1 = false;
  bool flag_2 = true;
  bool flag_3 = false;
  bool flag_4 = true;
  bool gpu_flag = false;
  unsigned char padding_1[3] = {};  // zero, so that every byte a plug-in gets is set
  int broadphase_type = kBroadphaseSap;
  bool extra_flag = false;
  unsigned char padding_2[3] = {};
  tvc::vec4 bounds_min{-1000, -1000, -1000, 1};
  tvc::vec4 bounds_max{1000, 1000, 1000, 1};
};

struct physx4_scene_conf : physx3_scene_conf {
  int solver_type = 0;
};

struct physx5_scene_conf : physx3_scene_conf {
  int solver_type = 1;
};

static_assert(offsetof(physx3_scene_conf, broadphase_type) == 28 && offsetof(physx3_scene_conf, bounds_min) == 36);
static_assert(sizeof(physx3_scene_conf) == 68 && sizeof(physx4_scene_conf) == 72 && sizeof(physx5_scene_conf) == 72);

}  // namespace tve
