#pragma once

// The gravity simulation of a vertex pool that was created with one: a body for each vertex, in metres, seconds and
// kilograms. Bodies start at the origin, at rest and without mass. Any other pool gives 0.

#include <cstddef>
#include <cstdint>

#include "core/math/vec.h"

/// Sets the first `count` bodies, or all that there are.
int tve_vertexpool_nbody_set_positions(int window, int pool, const tvc::vec4* positions, size_t count = SIZE_MAX);
int tve_vertexpool_nbody_set_velocities(int window, int pool, const tvc::vec4* velocities, size_t count = SIZE_MAX);
int tve_vertexpool_nbody_set_masses(int window, int pool, const float* masses, size_t count = SIZE_MAX);
/// The same for values that are only stored: the simulation has no damping.
int tve_vertexpool_nbody_set_vel_damping(int window, int pool, const float* damping, size_t count = SIZE_MAX);

/// Sets one body.
int tve_vertexpool_nbody_set_position(int window, int pool, size_t index, const tvc::vec4& position);
int tve_vertexpool_nbody_set_velocity(int window, int pool, size_t index, const tvc::vec4& velocity);
int tve_vertexpool_nbody_set_mass(int window, int pool, size_t index, float mass);

/// Moves all bodies on by `seconds`, and the vertices with them: an astronomical unit is drawn `scale` long, and a
/// position's w is multiplied by `scale` / 20. Takes time in proportion to the square of the number of bodies.
int tve_vertexpool_nbody_run_gravitational_simulation_step(int window, int pool, float seconds, float scale);
