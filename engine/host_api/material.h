#pragma once

// Materials: a GPU program, textures and colours that are bound together. Colours are four floats.

#include <cstddef>

namespace tvc {
class Material;
class Renderer;
}  // namespace tvc

/// Creates a light grey material without a GPU program or textures.
int tve_material_create(int window, int* material);

/// Finds the material of that name, such as one that came with a model.
int tve_material_get_from_name(const char* name, int* material);

/// Binds a material's GPU program and textures, and sets the uniforms "material_ambient", "material_diffuse",
/// "material_specular" and "material_shininess". In a Vulkan window it binds the material's descriptor set.
int tve_material_bind(int window, int material);
int tve_material_bind_ptr(tvc::Renderer* renderer, tvc::Material* material);

// --- GPU program and textures

/// Gives a material a GPU program. An id that names none leaves it without one.
int tve_material_set_gpu_program(int material, int program);

/// Gets a material's GPU program, or 0.
int tve_material_get_gpu_program(int material, int* program);

/// Counts a material's textures.
int tve_material_get_num_textures(int material, size_t* count);

/// Gets the texture at an index from 0.
int tve_material_get_texture(int material, size_t index, int* texture);

/// Appends a texture, which takes the next texture unit.
int tve_material_add_texture(int material, int texture);

/// Takes a texture from a material, once if it was added several times.
int tve_material_remove_texture(int material, int texture);

// --- Colours

/// Sets one of a material's three colours.
int tve_material_set_ambient(int material, const float* color);
int tve_material_set_diffuse(int material, const float* color);
int tve_material_set_specular(int material, const float* color);
int tve_material_set_ambient_ptr(tvc::Material* material, float r, float g, float b, float a);
int tve_material_set_diffuse_ptr(tvc::Material* material, float r, float g, float b, float a);

/// Sets the specular colour and the shininess.
int tve_material_set_specular_ptr(tvc::Material* material, float r, float g, float b, float a, float shininess);

/// Gets one of a material's three colours.
int tve_material_get_ambient(int material, float* color);
int tve_material_get_diffuse(int material, float* color);
int tve_material_get_specular(int material, float* color);

/// Sets the opacity, by which a model sorts its meshes into opaque and transparent ones.
int tve_material_set_opacity(int material, float opacity);
int tve_material_set_opacity_ptr(tvc::Material* material, float opacity);

/// Gets the opacity.
int tve_material_get_opacity(int material, float* opacity);

/// Sets the exponent of the specular highlight.
int tve_material_set_shininess(int material, float shininess);

/// Gets the exponent of the specular highlight.
int tve_material_get_shininess(int material, float* shininess);

/// Sets whether binding also hands the colours to OpenGL's fixed pipeline.
int tve_material_use_fixed_colors(int material, bool state);
int tve_material_use_fixed_colors_ptr(tvc::Material* material, bool state);

/// Gets whether binding also hands the colours to OpenGL's fixed pipeline.
int tve_material_get_use_fixed_colors_state(int material, bool* state);
int tve_material_get_use_fixed_colors_state_ptr(tvc::Material* material, bool* state);

// --- Vulkan descriptor sets. In another window these do nothing, and return 1.

/// Adds all textures of a material that has no descriptor set yet to one, at consecutive bindings.
int tve_material_vk_descriptor_set_add_all_textures(int material, int set, size_t first_binding, int stages,
                                                    int sampler);

/// Adds one of a material's textures to a descriptor set and gets its resource index. If `resource` holds an index
/// other than -1, the texture takes that resource instead of a new one.
int tve_material_vk_descriptor_set_add_texture(int material, int set, size_t texture_index, size_t binding, int stages,
                                               int sampler, size_t* resource);

/// Points the descriptor set's resources at this material's textures.
int tve_material_vk_descriptor_set_update_all_textures(int material);

/// Makes another material use the descriptor set and the resources of this one.
int tve_material_vk_descriptor_set_copy(int source, int destination);

/// Binds a material's descriptor set.
int tve_material_vk_descriptor_set_bind(int material);
