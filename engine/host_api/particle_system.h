#pragma once

// Particles that are simulated on the CPU and drawn as points, like any object. Emitters spawn them and actions change
// them. Times are in seconds, and vectors three floats.

#include <cstddef>

/// Creates a system of at most that many particles, each of which lives for `lifetime`.
int tve_ps_create(int window, int* system, size_t max_particles, float lifetime);

/// Creates a particle system whose positions and velocities are stored as 3 or 4 floats.
int tve_ps_create_v2(int window, int* system, size_t max_particles, float lifetime, int components);

// --- A system's parts and steps. These use the script's own window, whichever is named.

/// Adds an emitter, an object that spawns 50 particles a second around its position at first.
int tve_ps_create_emitter_point(int window, int system, int* emitter);

/// Adds the action that accelerates the particles and moves them. Without one they stay where they were spawned.
int tve_ps_create_action_gravity(int window, int system, int* action);

/// Adds the action that takes each particle through a list of sizes, which a shader reads as the first texture
/// coordinate.
int tve_ps_create_action_size(int window, int system, int* action);

/// Advances a system by one step: emitters, actions, then lifetimes.
int tve_ps_process_particles(int window, int system, float seconds);

/// Spawns the particles that are due.
int tve_ps_process_particle_emitters(int window, int system, float seconds);

/// Applies the actions, in the order of their creation.
int tve_ps_process_particle_actions(int window, int system, float seconds);

/// Ages the particles, and makes the living ones those that are drawn.
int tve_ps_update_particles_lifetime(int window, int system, float seconds);

/// Draws the living particles.
int tve_ps_render_particles(int window, int system);

/// Counts the living particles.
int tve_ps_get_num_alive_particles(int window, int system, size_t* count);

// --- Emitters and actions

/// Sets how many particles an emitter spawns in a second, and their speed, which varies by up to 1.
int tve_ps_emitter_set_particle_rate_and_speed(int window, int emitter, float rate, float speed);

/// Sets the box from which a new particle's direction is drawn.
int tve_ps_emitter_set_spawn_directions(int window, int emitter, const float* min, const float* max);

/// Sets the box around the emitter in which particles are spawned.
int tve_ps_emitter_set_spawn_positions(int window, int emitter, const float* min, const float* max);

/// Sets the acceleration of a gravity action; (0, -9.81, 0) at first.
int tve_ps_action_set_gravity(int window, int action, const float* gravity);

/// Appends a size to a size action's list. A particle is born with the last size and dies with the first.
int tve_ps_action_add_size(int window, int action, float size);
