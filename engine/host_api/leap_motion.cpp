#include "engine/host_api/leap_motion.h"

#include "core/interfaces/leap_motion.h"
#include "engine/host_api/bridge.h"

using namespace tve;

namespace {

using Leap = Bridge<LeapMotionPlugin, PluginKind::kLeapMotion, Access::kIfLoaded>;
using LoadingLeap = Bridge<LeapMotionPlugin, PluginKind::kLeapMotion, Access::kLoad>;

void put_xyz(float* out, const tvc::vec4& v) {
  if (out) put(out, out + 1, out + 2, nullptr, v);
}

}  // namespace

tvc::Plugin* tve_leap_get_plugin() { return LoadingLeap::plugin(); }

bool tve_leapmotion_is_connected() { return LoadingLeap::call(&LeapMotionPlugin::is_connected); }

int tve_leapmotion_get_num_devices() {
  return LoadingLeap::get() ? Leap::call(&LeapMotionPlugin::get_num_devices) : -1;
}

int tve_leapmotion_update() { return Leap::call(&LeapMotionPlugin::update); }

bool tve_leapmotion_get_device_name(int device, char* name) {
  return Leap::call(&LeapMotionPlugin::get_device_name, device, name);
}

int tve_leapmotion_get_num_hands() { return Leap::get() ? Leap::call(&LeapMotionPlugin::get_num_hands) : -1; }

int tve_leapmotion_get_num_fingers(int hand) {
  return Leap::get() ? Leap::call(&LeapMotionPlugin::get_num_fingers, hand) : -1;
}

bool tve_leapmotion_get_hand_palm_position(int hand, float* xyz) {
  return Leap::call(&LeapMotionPlugin::get_hand_palm_position, hand, xyz);
}

bool tve_leapmotion_get_hand_palm_normal(int hand, float* xyz) {
  return Leap::call(&LeapMotionPlugin::get_hand_palm_normal, hand, xyz);
}

bool tve_leapmotion_get_hand_palm_angles(int hand, float* first, float* second, float* third) {
  return Leap::call(&LeapMotionPlugin::get_hand_palm_angles, hand, first, second, third);
}

bool tve_leapmotion_get_finger_bone_position(int hand, int finger, int bone, float* first_joint, float* second_joint) {
  return Leap::with([&](LeapMotionPlugin& leap) {
    tvc::vec4 first, second;
    const bool tracked = leap.get_finger_bone_position(hand, finger, bone, &first, &second);
    put_xyz(first_joint, first);
    put_xyz(second_joint, second);
    return tracked;
  });
}

bool tve_leapmotion_get_finger_bone_direction(int hand, int finger, int bone, float* xyz) {
  return Leap::with([&](LeapMotionPlugin& leap) {
    tvc::vec4 direction;
    const bool tracked = leap.get_finger_bone_direction(hand, finger, bone, &direction);
    put_xyz(xyz, direction);
    return tracked;
  });
}
