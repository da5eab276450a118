// The fuzzer compiles these libraries from their headers, so that it sees what they do with its inputs.

#define TINYGLTF_IMPLEMENTATION
#include <tiny_gltf.h>

#define TINYOBJLOADER_IMPLEMENTATION
#include <tiny_obj_loader.h>

// In place of the system's build, which neither the sanitizers nor the search see into.
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
