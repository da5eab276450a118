#pragma once

// A headset and its controllers, through the outside plug-in "OpenVR", which every function loads.

#include <cstddef>

namespace tvc {
class Plugin;
}

/// The plug-in; null when it is absent.
tvc::Plugin* tve_openvr_get_plugin();

/// Whether the plug-in can be loaded.
int tve_openvr_load_plugin();

/// Whether the plug-in has found a headset.
int tve_openvr_is_initialized();

/// Gets the size in pixels at which each eye is best drawn.
int tve_openvr_get_recommended_render_target_size(int window, unsigned* width, unsigned* height);

/// Sends two render targets to the headset.
int tve_openvr_compose(int window, int left_target, int right_target);

/// Counts the controllers.
int tve_openvr_get_num_controllers(size_t* count);

/// Takes new readings of the controllers.
int tve_openvr_update_controllers_state();

/// Gets two button states of a controller.
int tve_openvr_get_controller_button_state(size_t controller, int* first, int* second);

/// Draws an object at each controller.
int tve_openvr_draw_controllers(int window, int object);

/// Moves an object to a controller, relative to the reference object if there is one.
int tve_openvr_update_controller_transform(int window, size_t controller, int object, int reference_object);

/// Gives two cameras the projections and poses of the eyes, with the left camera's near and far planes.
int tve_openvr_update_cameras(int window, int left_camera, int right_camera);
int tve_openvr_update_cameras_v2(int window, int left_camera, int right_camera, int reference_object);
