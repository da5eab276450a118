// The fuzzer compiles these two libraries from their headers, so that it sees what they do with its inputs.

#define TINYGLTF_IMPLEMENTATION
#include <tiny_gltf.h>

#define TINYOBJLOADER_IMPLEMENTATION
#include <tiny_obj_loader.h>
