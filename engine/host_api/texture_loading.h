#pragma once

// Making textures. A creator that fails returns 0, writes no id and leaves nothing behind. One whose upload the
// renderer refuses (it logs why) still succeeds, and keeps the CPU image.
//
// format       1 RGB, 2 BGR, 3 RGBA, 4 BGRA, 11 R and 12 RG of bytes; 5 RGB, 6 RGBA and 7 R of floats
// absolute     whether the file name is opened as it is; otherwise the demo's folder is put in front
// compression  the name of a GPU compression format such as "RGBA_S3TC_DXT5"; null or empty for none
// free_image   whether the CPU image is freed once it is uploaded
//
// Parameters without a name are reserved, and ignored.

#include <cstddef>

/// Chooses the image codec that all windows try before "stb".
int tve_texture_set_current_image_codec_name(int window, const char* name);

/// Sets the compression format of the texture's next upload.
int tve_texture_set_compression_format(int window, int texture, const char* compression);

/// Loads and uploads an image file.
int tve_texture_create_from_file(int window, int* texture, const char* file, int format, bool absolute, bool mipmaps,
                                 bool gpu_compression, bool s3tc, bool free_image);
int tve_texture_create_from_file_v2(int window, int* texture, const char* file, int format, bool absolute, bool mipmaps,
                                    const char* compression, bool free_image);

/// Loads an image file, or a high-dynamic-range one. A relative path starts at the working directory.
int tve_texture_create_from_file_v3(int window, int* texture, const char* path, bool upload, int format, size_t, bool,
                                    bool mipmaps, const char* compression, bool free_image);
int tve_texture_create_hdr_from_file_v1(int window, int* texture, const char* path, bool upload, int format, size_t,
                                        bool, bool mipmaps, const char* compression, bool free_image);

/// Loads an image, or a high-dynamic-range one, from a zip archive and deciphers it when there is a key. What the
/// archive lacks is looked for in the demo's own, which is also called "::zip::".
int tve_texture_create_from_zip_file_v1(int window, int* texture, const char* zip, const char* file, bool upload,
                                        int format, size_t, bool, bool mipmaps, const char* compression,
                                        bool free_image, const unsigned char* key, unsigned key_length);
int tve_texture_create_hdr_from_zip_file_v1(int window, int* texture, const char* zip, const char* file, bool upload,
                                            int format, size_t, bool, bool mipmaps, const char* compression,
                                            bool free_image, const unsigned char* key, unsigned key_length);

/// Loads the image file in a column of a database's current row, and deciphers it when there is a key.
int tve_texture_create_from_sqlite3_blob(int window, int* texture, int database, int column, bool upload, int format,
                                         size_t, bool, bool mipmaps, const char* compression, bool free_image,
                                         const unsigned char* key, unsigned key_length);

/// Loads an image file that lies in memory. The key is not applied.
int tve_texture_create_from_buffer(int window, int* texture, const unsigned char* data, size_t size, bool upload,
                                   int format, size_t, bool, bool mipmaps, const char* compression, bool free_image,
                                   const unsigned char* key, unsigned key_length);

/// Loads and uploads an image file that lies in memory.
int tve_texture_create_from_memory(int window, int* texture, const unsigned char* data, size_t size, int format,
                                   bool mipmaps, bool gpu_compression, bool s3tc, bool free_image);

/// Bakes the characters 0 to 254 of a TrueType font into a one-channel texture that has no CPU image.
int tve_texture_create_from_truetype_file(int window, int* texture, const char* path, float pixel_height, int width,
                                          int height);

/// Loads the image file that a data library serves under `name`.
int tve_texture_create_from_dynlib(int window, const char* library, bool absolute, const char* name, int* texture,
                                   int format);
int tve_texture_create_from_dynlib_v2(int window, const char* library, const char* name, int* texture, int format,
                                      bool upload, int mipmaps, const char* compression, bool free_image, size_t);

/// Loads an image file, which must have the size of the array, into one layer of a 2D array texture.
int tve_texture_load_texture_2d_array_layer_from_file(int window, int texture, size_t layer, const char* path);

/// Makes the GPU copy of a 2D array texture. 0, and the layers are kept, when the renderer refuses it.
int tve_texture_upload_texture_2d_array(int window, int texture, size_t unit, bool d3d12_flag, bool mipmaps,
                                        const char* compression, bool free_image);

/// Loads and uploads a cube map from six square images of one size, in the order +X, -X, +Y, -Y, +Z, -Z.
int tve_texture_cube_create_from_file(int window, int* texture, const char* const* files, int format, bool absolute,
                                      bool mipmaps);
int tve_texture_cube_create_from_zip_file(int window, int* texture, const char* zip, const char* const* files,
                                          int format, bool mipmaps);
int tve_texture_cube_create_from_dynlib(int window, const char* library, bool absolute, const char* const* names,
                                        int* texture, int format);

/// Creates and uploads a texture whose texels are all 0.
int tve_texture_create_1d(int window, int* texture, size_t width, int format);
int tve_texture_create_2d(int window, int* texture, size_t width, size_t height, int format, bool mipmaps);

/// Creates a 2D array texture whose texels are all 0. Fill its layers, then upload it.
int tve_texture_create_2d_array(int window, int* texture, size_t width, size_t height, size_t layers, int format);

/// Creates a cube map on the GPU, without CPU images.
int tve_texture_create_cubemap(int window, int* texture, size_t size, int format, bool mipmaps);
