#pragma once

// Drawing objects, their materials, and the helper lines that show where they are.

#include <cstddef>

namespace tvc {
class Object;
class Renderer;
}  // namespace tvc

/// Draws an object and those below it, as the bound camera sees them, with their materials or the bound GPU program.
int tve_object_render(int window, int object);
int tve_object_render_ptr(tvc::Renderer* renderer, tvc::Object* object);

/// Draws an object's geometry alone: no material, no automatic uniforms, no children.
int tve_object_render_geometry(int window, int object);
int tve_object_render_geometry_ptr(tvc::Renderer* renderer, tvc::Object* object);

/// Uploads and binds an object's geometry: the first of the three steps of drawing it.
int tve_object_render_geometry_prepare(int window, int object);
int tve_object_render_geometry_prepare_ptr(tvc::Renderer* renderer, tvc::Object* object);

/// Draws the prepared geometry. It may be called many times before the last step.
int tve_object_render_geometry_draw(int window, int object);

/// Unbinds the prepared geometry.
int tve_object_render_geometry_finish(int window, int object);

/// Sends an object's matrices to the bound GPU program, as drawing the whole object does.
int tve_object_update_automatic_uniforms(int window, int object);

/// With "camera" in `kinds`, sets whether the camera's matrices and viewport are among the automatic uniforms.
int tve_object_set_automatic_uniform_state(int object, int state, const char* kinds);

// --- States of an object and of all objects below it

/// Sets whether the matrices also go to OpenGL's fixed pipeline.
int tve_object_set_use_fixed_mvp_matrices_state(int object, bool state);
int tve_object_set_use_fixed_mvp_matrices_state_ptr(tvc::Object* object, bool state);

/// Asks for the vertex arrays of OpenGL 2. Drawing chooses between these and generic attributes by the GPU program.
int tve_object_use_gl2_vertex_array(int object, bool state);
int tve_object_use_gl2_vertex_array_ptr(tvc::Object* object, bool state);

/// Asks for generic vertex attributes. Drawing chooses between these and OpenGL 2's arrays by the GPU program.
int tve_object_use_generic_vertex_attribs(int object, bool state);

/// Asks for both the fixed matrices and the vertex arrays of OpenGL 2, or for neither.
int tve_object_use_old_opengl(int object, bool state);

/// Sets whether the geometry is drawn as patches, for a GPU program with tessellation stages.
int tve_object_set_tessellation_state(int object, bool state);
int tve_object_set_tessellation_state_ptr(tvc::Object* object, bool state);

// --- The tripod (the object's three axes in red, green and blue) and the grid. Both need OpenGL's fixed pipeline.

/// Sets whether an object's tripod is drawn with it.
int tve_object_set_display_tripod_state(int object, bool state);
int tve_object_set_display_tripod_state_ptr(tvc::Object* object, bool state);

/// Sets the lengths of the tripod's axes.
int tve_object_set_tripod_size(int object, float x, float y, float z);
int tve_object_set_tripod_size_ptr(tvc::Object* object, float x, float y, float z);

/// Draws an object's tripod now, with axes of these lengths.
int tve_object_display_tripod(int window, int object, float x, float y, float z);
int tve_object_display_tripod_ptr(tvc::Renderer* renderer, tvc::Object* object, float x, float y, float z);

/// Sets whether an object's grid is drawn with it.
int tve_object_set_display_grid_state(int object, bool state);
int tve_object_set_display_grid_state_ptr(tvc::Object* object, bool state);

/// Sets the size and the divisions of the grid in the object's XZ plane, and whether it has grey lines and a yellow
/// border.
int tve_object_set_grid_params(int object, float size_x, float size_z, int divisions_x, int divisions_z, bool lines,
                               bool border);
int tve_object_set_grid_params_ptr(tvc::Object* object, float size_x, float size_z, int divisions_x, int divisions_z,
                                   bool lines, bool border);

/// Draws an object's grid now.
int tve_object_display_grid(int window, int object);
int tve_object_display_grid_ptr(tvc::Renderer* renderer, tvc::Object* object);

// --- Materials

/// Counts an object's own materials.
int tve_object_get_num_materials(int object, size_t* count);

/// Gets the material at an index from 0.
int tve_object_get_material(int object, size_t index, int* material);

/// Appends a material. An object without subsets is drawn with its first one.
int tve_object_add_material(int object, int material);

/// Takes a material from an object.
int tve_object_remove_material(int object, int material);

/// Takes all of an object's own materials from it.
int tve_object_remove_all_materials(int object);

/// Sets the texture unit of the first texture of every material of an object and of the objects below it.
int tve_object_set_all_materials_texture_unit_offset(int object, size_t offset);
