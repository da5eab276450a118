#pragma once

// Hand tracking through the outside plug-in "LeapMotion". Only the functions that say so load it.

namespace tvc {
class Plugin;
}

/// The plug-in, loaded if need be; null when it is absent.
tvc::Plugin* tve_leap_get_plugin();

/// Whether a device is connected. Loads the plug-in.
bool tve_leapmotion_is_connected();

/// Counts the devices, loading the plug-in; -1 without it.
int tve_leapmotion_get_num_devices();

/// Takes new readings.
int tve_leapmotion_update();

/// Gets a device's name, into 128 bytes.
bool tve_leapmotion_get_device_name(int device, char* name);

/// Counts the hands in view, or a hand's fingers; -1 without the plug-in.
int tve_leapmotion_get_num_hands();
int tve_leapmotion_get_num_fingers(int hand);

/// Gets a palm's position, normal or three angles.
bool tve_leapmotion_get_hand_palm_position(int hand, float* xyz);
bool tve_leapmotion_get_hand_palm_normal(int hand, float* xyz);
bool tve_leapmotion_get_hand_palm_angles(int hand, float* first, float* second, float* third);

/// Gets the two ends of a finger's bone, or its direction: x, y and z each, and zeros for a bone that is not tracked.
bool tve_leapmotion_get_finger_bone_position(int hand, int finger, int bone, float* first_joint, float* second_joint);
bool tve_leapmotion_get_finger_bone_direction(int hand, int finger, int bone, float* xyz);
