#include "engine/host_api/named_matrix.h"

#include "core/runtime/text.h"
#include "core/scene/camera.h"
#include "engine/host_api/lookup.h"

namespace tve {
namespace {

using tvc::Camera;
using tvc::mat4;
using tvc::Object;
using tvc::utils::contains;
using enum MatrixNames;

/// From OpenGL's clip space to Vulkan's: y points down, and depth runs from 0 to 1.
constexpr mat4 kVulkanClip{1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0.5f, 1};

mat4 vulkan_projection(const Camera& camera) { return kVulkanClip * camera.get_projection_matrix(); }

template <typename Node>
struct Row {
  std::string_view word;
  MatrixNames known_to;
  mat4 (*get)(const Node&);
};

// The first word that the description contains decides, so longer words come first.

constexpr Row<Camera> kCameraMatrices[] = {
    {"view_projection_vk", kOfBuffers, [](const Camera& c) { return vulkan_projection(c) * c.get_view_matrix(); }},
    {"view_projection", kOfUniforms, [](const Camera& c) { return c.get_projection_matrix() * c.get_view_matrix(); }},
    {"inv_view", kOfUniforms, [](const Camera& c) { return c.get_inv_view_matrix(); }},
    {"view", kOfUniforms, [](const Camera& c) { return c.get_view_matrix(); }},
    {"inv_projection_vk", kOfBuffers, [](const Camera& c) { return vulkan_projection(c).inversed(); }},
    {"projection_vk", kOfBuffers, vulkan_projection},
    {"inv_projection", kOfUniforms, [](const Camera& c) { return c.get_inv_projection_matrix(); }},
    {"projection", kOfUniforms, [](const Camera& c) { return c.get_projection_matrix(); }},
};

constexpr Row<Object> kObjectMatrices[] = {
    {"local_transform", kOfUniforms, [](const Object& o) { return o.get_transform(); }},
    {"global_transform_inv_transp", kOfBuffers,
     [](const Object& o) { return o.get_absolute_transform().inverse().transpose(); }},
    {"global_transform_inv", kOfBuffers, [](const Object& o) { return o.get_absolute_transform().inversed(); }},
    {"global_transform", kOfUniforms, [](const Object& o) { return o.get_absolute_transform(); }},
};

template <typename Node, size_t Count>
NamedMatrix choose(const Row<Node> (&rows)[Count], const Node* node, std::string_view description, MatrixNames names) {
  if (!node) return {true, std::nullopt};
  for (const Row<Node>& row : rows) {
    if (row.known_to <= names && contains(description, row.word)) return {false, row.get(*node)};
  }
  return {};
}

}  // namespace

NamedMatrix find_named_matrix(const Window3D& window, int node, std::string_view description, MatrixNames names) {
  if (contains(description, "camera")) return choose(kCameraMatrices, find<Camera>(window, node), description, names);
  if (contains(description, "object")) return choose(kObjectMatrices, find<Object>(window, node), description, names);
  return {};
}

}  // namespace tve
