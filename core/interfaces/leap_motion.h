#pragma once

#include "core/math/vec.h"
#include "core/runtime/plugin.h"

namespace tve {

/// The outside plug-in "LeapMotion" (PLUGIN_TYPE_OTHER), which tracks hands. Indices and units are the plug-in's. The
/// order of the operations is part of the plug-in ABI.
class LeapMotionPlugin : public tvc::Plugin {
 public:
  virtual bool is_connected() = 0;
  /// Takes the readings that the other operations give.
  virtual int update() = 0;
  virtual int get_num_devices() = 0;
  /// `name` holds 128 bytes.
  virtual bool get_device_name(int device, char* name) = 0;
  virtual int get_num_hands() = 0;
  virtual int get_num_fingers(int hand) = 0;
  virtual bool get_hand_palm_position(int hand, float* xyz) = 0;
  virtual bool get_hand_palm_normal(int hand, float* xyz) = 0;
  virtual bool get_hand_palm_angles(int hand, float* first, float* second, float* third) = 0;
  virtual bool get_finger_bone_position(int hand, int finger, int bone, tvc::vec4* first_joint,
                                        tvc::vec4* second_joint) = 0;
  virtual void unused_11() {}
  virtual void unused_12() {}
  virtual void unused_13() {}
  virtual void unused_14() {}
  virtual void unused_15() {}
  virtual bool get_finger_bone_direction(int hand, int finger, int bone, tvc::vec4* direction) = 0;
};

}  // namespace tve
