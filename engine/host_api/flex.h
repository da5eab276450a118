#pragma once

// The particle solver of the outside plug-in "FleX". The functions that say so load it; the others return 0 until then.

#include <cstddef>

namespace tvc {
class Plugin;
}

/// The plug-in, loaded if need be; null when it is absent.
tvc::Plugin* tve_flex_get_plugin();

/// Loads and starts the plug-in, or stops it.
int tve_flex_start();
int tve_flex_stop();

/// Gets the solver's version, loading the plug-in.
int tve_flex_get_version(int* version);

/// Chooses the compute device, or gets its name into 128 bytes. Both load the plug-in.
int tve_flex_set_device_index(int device);
int tve_flex_get_compute_device_name(char* name);

/// Creates a solver, loading the plug-in. Like the other ids, this one is above 0 on success.
int tve_flex_solver_create(int max_particles, int* solver);

/// Creates a set of particles or of collision shapes.
int tve_flex_particles_create(int count, int* particles);
int tve_flex_shapes_create(int count, int* shapes);

/// Frees a solver or a set.
int tve_flex_solver_kill(int solver);
int tve_flex_shapes_kill(int shapes);
int tve_flex_particles_kill(int particles);

/// Hands a set to a solver, or takes the particles back from it.
int tve_flex_solver_set_shapes(int solver, int shapes);
int tve_flex_solver_set_particles(int solver, int particles);
int tve_flex_solver_get_particles(int solver, int particles);

/// Sets how many particles a solver moves.
int tve_flex_solver_set_num_active_particles(int solver, int count);

/// Advances a solver.
int tve_flex_solver_update(int solver, float time_step, int sub_steps);

/// Sets a solver's parameters; the last function applies them.
int tve_flex_solver_set_param_1f(int solver, const char* name, float value);
int tve_flex_solver_set_param_3f(int solver, const char* name, float x, float y, float z);
int tve_flex_solver_set_param_collision_plane(int solver, int plane, float a, float b, float c, float d);
int tve_flex_solver_set_param_1i(int solver, const char* name, int value);
int tve_flex_solver_update_params(int solver);

/// Maps or unmaps one of a set's arrays.
int tve_flex_particles_map_active_indices(int particles, int** array);
int tve_flex_particles_unmap_active_indices(int particles);
int tve_flex_particles_map_position(int particles, float** array);
int tve_flex_particles_unmap_position(int particles);
int tve_flex_particles_map_velocity(int particles, float** array);
int tve_flex_particles_unmap_velocity(int particles);
int tve_flex_particles_map_phase(int particles, int** array);
int tve_flex_particles_unmap_phase(int particles);

/// Edits the list of a set's active particles.
int tve_flex_particles_set_num_active_indices(int particles, int count);
int tve_flex_particles_set_active_index(int particles, int slot, int particle);

/// Makes the first `count` particles the active ones. 0 for more than the set has.
int tve_flex_particles_update_active(int particles, int count);

/// Sets or gets one particle's position, velocity or phase.
int tve_flex_particles_set_position(int particles, size_t index, const float* xyzw);
int tve_flex_particles_get_position(int particles, size_t index, float* xyzw);
int tve_flex_particles_set_velocity(int particles, size_t index, const float* xyz);
int tve_flex_particles_get_velocity(int particles, size_t index, float* xyz);
int tve_flex_particles_set_phase(int particles, size_t index, int phase);
int tve_flex_particles_get_phase(int particles, size_t index, int* phase);

/// Packs a phase.
int tve_flex_make_phase(int group, int flags, int channels, int* phase);

/// Copies the attribute "position" of `count` particles into a vertex buffer, with w = 1; offset and stride are in
/// bytes. With `fade`, the alpha of the colour after each position falls by `fade_step`. 0 for what does not fit.
int tve_flex_particles_copy_to_vb(int particles, const char* attribute, int vertex_buffer, int count, int offset,
                                  int stride, bool fade, float fade_step);

/// Copies `count` positions as they are to the start of a vertex buffer.
int tve_flex_particles_copy_position_to_vb_fast(int particles, int vertex_buffer, int count);

/// Opens a set of shapes for changes, or closes it.
int tve_flex_shapes_map(int shapes);
int tve_flex_shapes_unmap(int shapes);

/// Sets one shape. A position and an orientation are four floats, angles three; null leaves the default.
int tve_flex_shapes_set_sphere(int shapes, int index, int option, float radius, float x, float y, float z, float w);
int tve_flex_shapes_set_box(int shapes, int index, int option, float size_x, float size_y, float size_z,
                            const float* position, const float* orientation);
int tve_flex_shapes_set_box_v2(int shapes, int index, int option, float size_x, float size_y, float size_z,
                               const float* position, const float* angles);
int tve_flex_shapes_set_mesh(int shapes, int index, int option, int mesh, const float* position,
                             const float* orientation);
int tve_flex_shapes_set_mesh_v2(int shapes, int index, int option, int mesh, const float* position,
                                const float* angles);
