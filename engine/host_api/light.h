#pragma once

// Lights. Like all host functions, these return 1 for success and 0 for an unknown window or an id of another kind,
// and write their out-parameters only on success.

/// Creates a light with index 0. For an unknown window it is created all the same, in none.
int tve_light_create(int window, int* light);

/// Sets the number that ends the names of the light's uniforms, as in "light_diffuse_0".
int tve_light_set_index(int window, int light, unsigned index);

/// Sends the light's position, radius and colours to the bound GPU program.
int tve_light_bind(int window, int light);

/// Switches two-sided lighting of the fixed pipeline.
int tve_light_model_double_side(int window, int state);

/// Sets one of the light's three colours.
int tve_light_set_ambient(int window, int light, float r, float g, float b, float a);
int tve_light_set_diffuse(int window, int light, float r, float g, float b, float a);
int tve_light_set_specular(int window, int light, float r, float g, float b, float a);

/// Gets one of the light's three colours.
int tve_light_get_ambient(int window, int light, float* r, float* g, float* b, float* a);
int tve_light_get_diffuse(int window, int light, float* r, float* g, float* b, float* a);
int tve_light_get_specular(int window, int light, float* r, float* g, float* b, float* a);
