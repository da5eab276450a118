#pragma once

// The GPU side of textures: transfers, binding and sampling. Texture units and image units count from 0. Updates and
// sampler settings act on the named texture and leave the units' bindings alone.

#include <cstddef>

namespace tvc {
class Renderer;
class Texture;
}  // namespace tvc

/// Makes the GPU copy of a texture that has none; one that has it is not made again, but the CPU image's edits since
/// are sent. With `free_image` the CPU image is then freed, which changes nothing of what is drawn. 0, and the image
/// is kept, when the renderer refuses the texture.
int tve_texture_upload_to_gpu_memory(int window, int texture, size_t unit, bool d3d12_flag, bool free_image);

/// Frees the GPU copy of a texture.
int tve_texture_unload_from_gpu_memory(int window, int texture);

/// Reads the GPU copy of a 2D texture of format 1 to 4 back into its CPU image.
int tve_texture_gpu_mem_to_cpu_mem(int window, int texture);

/// Sends the CPU image to the GPU now instead of at the next bind.
int tve_texture_renderer_update(int window, int texture);

/// Sends a rectangle of the CPU image to the GPU. 0 for one that leaves the image.
int tve_texture_renderer_update2d(int window, int texture, int x, int y, int width, int height);
int tve_texture_renderer_update2d_ptr(tvc::Renderer* renderer, tvc::Texture* texture, int x, int y, int width,
                                      int height);

/// Writes an image file over the GPU copy, from the first texel on. The texture's format becomes RGB (1).
int tve_texture_update_gpu_memory_from_file(int window, int texture, const char* file, int absolute);

/// Overwrites the GPU copy with raw pixels in the texture's format. 0 when `size` bytes do not cover the texture.
int tve_texture_update_gpu_memory_from_buffer(int window, int texture, const void* pixels, size_t size);

/// Gets the bytes that the GPU copy takes without compression, and with it (0 when it is not compressed).
int tve_texture_get_gpu_memory_size(int window, int texture, size_t* size, size_t* compressed_size);

/// Binds a texture to a unit, after sending its edited texels. An id that names no texture empties the unit.
int TVE_C_Texture_Activate(int window, int texture, int unit);
void TVE_C_Texture_Activate_ptr(tvc::Renderer* renderer, tvc::Texture* texture, int unit);

/// Empties a texture unit, whichever texture is named.
int TVE_C_Texture_Deactivate(int window, int texture, int unit);
void TVE_C_Texture_Deactivate_ptr(tvc::Renderer* renderer, tvc::Texture* texture, int unit);

/// Binds a texture of one, two or four channels to an image unit, for "GL_WRITE_ONLY", "GL_READ_ONLY" or else both
/// kinds of access. An id that names no texture empties the unit.
int tve_texture_image_bind(int window, int texture, size_t unit, const char* access);
/// `access` is 1 to write, 2 to read, anything else for both.
void tve_texture_image_bind_ptr(tvc::Renderer* renderer, tvc::Texture* texture, size_t unit, int access);

/// Empties an image unit.
int tve_texture_image_unbind(int window, int texture, size_t unit, const char* access);
void tve_texture_image_unbind_ptr(tvc::Renderer* renderer, tvc::Texture* texture, size_t unit, int access);

/// Makes a texture usable by its bindless handle, or ends that. 0 where the driver has no bindless textures.
int tve_texture_bindless_make_resident(int window, int texture, int resident);

/// Empties a texture unit and the image unit of its number, and turns its fixed-function texturing off.
int TVE_C_Texture_ResetTextureUnit(int window, size_t unit);
int TVE_C_Texture_ResetTextureUnit_ptr(tvc::Renderer* renderer, size_t unit);

/// For Direct3D 12 renderers only.
int tve_texture_d3d12_bind_root(int window);

/// Binds a colour buffer of a render target as a texture. An id that names no target resets the unit and gives 0.
int TVE_C_Texture_Activate_RT_Color(int window, int target, size_t index, int unit);
/// Binds the colour buffer of a rectangle target, for a `sampler2DRect`.
int TVE_C_Texture_Activate_Rect_RT_Color(int window, int target, int unit);
/// Binds the depth buffer of a render target as a texture. An id that names no target resets the unit and gives 0.
int TVE_C_Texture_Activate_RT_Depth(int window, int target, int unit);
/// Binds the colour or the depth buffer of a cube-map target, for a `samplerCube`.
int tve_texture_bind_rt_color_cubemap(int window, int target, int unit);
int tve_texture_bind_rt_depth_cubemap(int window, int target, int unit);

/// Creates a texture that stands for a colour buffer of a render target. The buffer stays the target's.
int tve_texture_create_2d_from_rt(int window, int* texture, int target, size_t index);

/// Creates a texture whose CPU image is a rectangle of another texture's GPU copy. Upload it to draw with it.
int tve_texture_create_from_sub_texture(int window, int source, int* texture, int x, int y, int width, int height);

/// Replaces the CPU image of `destination` by a rectangle of the GPU copy of `source`.
int tve_texture_copy_sub_texture(int window, int source, int destination, int x, int y, int width, int height);

/// Makes a texture give up its own pixels and GPU copy for those of `source`: an edit of one then shows in both.
int tve_texture_share_texture_data(int window, int texture, int source);

/// Sets how a texture is sampled. `filtering`: 1 nearest, 2 linear, 3 trilinear. `addressing`: 1 repeat, 2 clamp to
/// the edge, 3 mirrored repeat, 4 clamp to the border. An `anisotropy` of 1 is none.
int tve_texture_set_sampler_params(int window, int texture, int filtering, int addressing, float anisotropy);
