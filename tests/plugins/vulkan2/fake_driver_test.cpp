// What the machine's driver cannot show: failing commands, ray tracing and mesh shaders.

#include "core/math/mat4.h"
#include "core/render/command_list.h"
#include "core/render/geometry_core.h"
#include "core/render/gpu_program.h"
#include "tests/plugins/vulkan2/corners.vert.spv.h"
#include "tests/plugins/vulkan2/empty.mesh.spv.h"
#include "tests/plugins/vulkan2/fake_loader.h"
#include "tests/plugins/vulkan2/rays.rahit.spv.h"
#include "tests/plugins/vulkan2/rays.rchit.spv.h"
#include "tests/plugins/vulkan2/rays.rgen.spv.h"
#include "tests/plugins/vulkan2/rays.rmiss.spv.h"
#include "tests/plugins/vulkan2/sized_points.geom.spv.h"
#include "tests/plugins/vulkan2/subgroup_quads.vert.spv.h"
#include "tests/plugins/vulkan2/subgroups.vert.spv.h"
#include "tests/plugins/vulkan2/unsized_points.geom.spv.h"
#include "tests/support/vulkan_window.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "core/render/gpu_program_data.h"
#include "core/render/pipeline_state.h"
#include "core/render/texture_data.h"

namespace test::vulkan {
namespace {

using fake::driver;

class Faults : public testing::Test {
 protected:
  Faults() { driver() = {}; }

  /// Has the command fail at its first call, then at its second, and so on, until `attempt` gets through.
  /// The validation layer reports what a failed attempt leaks.
  static void fail_at_every_call(const char* command, const std::function<bool()>& attempt) {
    for (int call = 0;; ++call) {
      driver().faults[command] = {VK_ERROR_OUT_OF_DEVICE_MEMORY, call};
      const bool succeeded = attempt();
      const bool fault_was_met = driver().faults.erase(command) == 0;
      EXPECT_NE(succeeded, fault_was_met) << command << ", call " << call;
      if (fault_was_met) continue;
      EXPECT_GT(call, 0) << command;
      return;
    }
  }
};

TEST_F(Faults, NoDevice) {
  driver().without_devices = true;
  VulkanPlugin vk;
  EXPECT_TRUE(vk->initialize());
  EXPECT_TRUE(vk.log().contains("no Vulkan device found."));
  EXPECT_EQ(vk->vk_gpu_get_name(0, 0), nullptr);
  EXPECT_FALSE(vk->renderer_gpu_initialize(vk->renderer_gpu_create(), nullptr));
}

TEST_F(Faults, AGpuThatIsTooOldIsSkipped) {
  VulkanPlugin vk;
  vk->add_option("vulkan1.4");
  ASSERT_TRUE(vk->initialize());
  tvc::RendererGpu* gpu = vk->renderer_gpu_get_current();
  EXPECT_EQ(vk->renderer_gpu_initialize(gpu, nullptr), vk->vk_is_vulkan_version_supported(gpu, 1, 4));
  EXPECT_NE(vk.log().contains("does not support Vulkan 1.4. Device skipped."),
            vk->vk_is_vulkan_version_supported(gpu, 1, 4));
}

TEST_F(Faults, WhileAGpuIsInitialised) {
  VulkanWindow vk(250, 100, "4X MSAA");
  for (const char* command :
       {"vkCreateDevice", "vkCreateSwapchainKHR", "vkCreateImageView", "vkAllocateMemory", "vkCreateFramebuffer"}) {
    vk->renderer_gpu_cleanup(vk.gpu(), nullptr);
    fail_at_every_call(command, [&] { return vk->renderer_gpu_initialize(vk.gpu(), vk.window()); });
    vk.frame([] {});
  }
}

TEST_F(Faults, AreLoggedWithTheResultsNameAndNumber) {
  const std::pair<VkResult, std::string> cases[] = {
      {VK_ERROR_OUT_OF_DEVICE_MEMORY, "VK_ERROR_OUT_OF_DEVICE_MEMORY (-2)"},
      {VK_ERROR_OUT_OF_POOL_MEMORY, "VK_ERROR_OUT_OF_POOL_MEMORY_KHR (-1000069000)"},
      {VK_ERROR_FRAGMENTED_POOL, "VK_ERROR_UNKNOWN (-12)"},
  };
  VulkanPlugin vk;
  ASSERT_TRUE(vk->initialize());
  for (const auto& [result, text] : cases) {
    driver().faults["vkCreateDevice"] = {result};
    EXPECT_FALSE(vk->renderer_gpu_initialize(vk->renderer_gpu_get_current(), nullptr));
    EXPECT_TRUE(vk.log().contains("[Vulkan2] unable to create a device (err: " + text + ")."));
  }
}

TEST_F(Faults, WhileResourcesAreMade) {
  VulkanWindow vk;
  for (const char* command : {"vkAllocateMemory", "vkCreateImageView", "vkQueueSubmit"}) {
    tvc::TextureData texture;
    texture.image.create(4, 4, 1, tvc::PIXEL_FORMAT_RGBA_U8, true);
    fail_at_every_call(command, [&] { return vk->texture_load(nullptr, &texture, 0); });
    fail_at_every_call(command, [&] { return vk->vk_create_storage_image(nullptr, 4, 4, tvc::PIXEL_FORMAT_RGBA_U8); });
    fail_at_every_call(command, [&] {
      return vk->gpu_render_target_create_2d(vk.gpu(), 4, 4, tvc::PIXEL_FORMAT_RGBA_U8, 1, true, true, true, 0, false);
    });
  }
  tvc::TextureData array;
  array.type = tvc::TEXTURE_TYPE_2D_ARRAY;
  array.layers.resize(2);
  for (tvc::Image& layer : array.layers) layer.create(4, 4, 1, tvc::PIXEL_FORMAT_RGBA_U8, true);
  fail_at_every_call("vkAllocateMemory", [&] { return vk->texture_load(nullptr, &array, 0); });
  for (const char* line : {"texture_2d_load - unable to allocate device memory for texture",
                           "texture_2d_load - unable to allocate mappable memory for texture",
                           "texture_2d_load - unable to create a view for texture",
                           "texture_2d_load - unable to copy the pixels into texture",
                           "texture_2d_array_load - unable to allocate memory (err=-2).",
                           "texture_2d_array_load - unable to allocate memory for layer 0 (err=-2)."}) {
    EXPECT_TRUE(vk.log().contains(line)) << line;
  }

  tvc::GeometryCore geometry;
  geometry.set_alloc_params({.num_vertices = 3});
  geometry.alloc_vertex_data();
  fail_at_every_call("vkAllocateMemory", [&] { return vk->vertex_buffer_gcore_alloc(nullptr, &geometry); });
  fail_at_every_call("vkQueueSubmit", [&] { return vk->vertex_buffer_gcore_update(&geometry); });
}

TEST_F(Faults, ATextureThatCannotBeBlittedHasOneLevel) {
  driver().withheld_features[VK_FORMAT_R8G8B8A8_UNORM] = VK_FORMAT_FEATURE_BLIT_SRC_BIT;
  VulkanWindow vk;
  tvc::TextureData texture;
  texture.image.create(64, 32, 1, tvc::PIXEL_FORMAT_RGBA_U8, true);
  for (int i = 0; i < 64 * 32; ++i) texture.image.set_pixel(i, {static_cast<float>(i % 251), 0, 0, 255});
  const std::vector sent(texture.image.get_u8_ptr(), texture.image.get_u8_ptr() + texture.image.get_size_in_bytes());
  ASSERT_TRUE(texture.generate_mipmaps && vk->texture_load(nullptr, &texture, 0));
  EXPECT_TRUE(vk.log().contains("linear blitting not supported"));
  driver().withheld_features.clear();
  tvc::TextureData with_levels;
  with_levels.image.create(64, 32, 1, tvc::PIXEL_FORMAT_RGBA_U8, true);
  ASSERT_TRUE(vk->texture_load(nullptr, &with_levels, 0));
  EXPECT_LT(texture.gpu_memory_size, with_levels.gpu_memory_size) << "a single level";
  EXPECT_TRUE(vk->texture_2d_update(&texture, 0, 0, 64, 32, true));
  texture.image.create(64, 32, 1, tvc::PIXEL_FORMAT_RGBA_U8, false, false);
  ASSERT_TRUE(vk->texture_2d_read_pixmap_rgba_u8(&texture));
  EXPECT_TRUE(std::equal(sent.begin(), sent.end(), texture.image.get_u8_ptr()));
}

TEST_F(Faults, AnExhaustedDescriptorPoolGetsASuccessor) {
  VulkanWindow vk;
  for (int i = 0; i < 2; ++i) {
    if (i == 1) driver().faults["vkAllocateDescriptorSets"] = {VK_ERROR_OUT_OF_POOL_MEMORY};
    const int set = vk->descriptorset_create(nullptr);
    vk->descriptorset_add_empty_texture_array(set, 20, 0, VK_SHADER_STAGE_FRAGMENT_BIT);
    EXPECT_TRUE(vk->descriptorset_build(set) && vk->descriptorset_update(set));
  }
  EXPECT_TRUE(driver().faults.empty());
}

TEST_F(Faults, KilledDescriptorSetsGoBackToTheirPool) {
  VulkanWindow vk;
  tvc::TextureData texture;
  texture.image.create(4, 4, 1, tvc::PIXEL_FORMAT_RGBA_U8, true);
  ASSERT_TRUE(vk->texture_load(nullptr, &texture, 0));
  vk.frame([] {});
  const int live = driver().live_descriptor_sets;
  for (int i = 0; i < 300; ++i) {
    const int set = vk->descriptorset_create(nullptr);
    EXPECT_EQ(vk->descriptorset_add_resource_texture(set, &texture, nullptr, 0, VK_SHADER_STAGE_FRAGMENT_BIT), 0);
    EXPECT_TRUE(vk->descriptorset_build(set) && vk->descriptorset_update(set));
    if (i % 100 == 0) vk.frame([] {});
    EXPECT_TRUE(vk->descriptorset_kill(set));
  }
  EXPECT_TRUE(vk->wait_for_gpu(vk.gpu()));
  EXPECT_EQ(driver().live_descriptor_sets, live);
  EXPECT_TRUE(vk->texture_unload(&texture));
}

TEST_F(Faults, ACommandListThatTheQueueRefusesIsNotExecuted) {
  VulkanWindow vk;
  tvc::GpuCommandList* list = vk->command_list_create(nullptr, tvc::GpuCommandList::kPrimary);
  ASSERT_TRUE(vk->vk_command_buffer_begin(list) && vk->vk_command_buffer_end(list));
  driver().faults["vkQueueSubmit"] = {VK_ERROR_OUT_OF_DEVICE_MEMORY};
  EXPECT_FALSE(vk->command_list_execute(list));
  driver().faults["vkQueueSubmit"] = {VK_ERROR_OUT_OF_DEVICE_MEMORY};
  EXPECT_FALSE(vk->vk_command_buffer_submit(list));
  EXPECT_TRUE(vk.log().contains("command_buffer_submit - error code: VK_ERROR_OUT_OF_DEVICE_MEMORY (-2)"));
  // Nothing was left waiting: the list runs again, and so do frames.
  EXPECT_TRUE(vk->vk_command_buffer_submit(list));
  EXPECT_TRUE(vk->command_list_execute(list) && vk->wait_for_gpu(vk.gpu()));
  vk.frame([] {});
}

TEST_F(Faults, InTheFrameCycleLeaveTheNextFramesWorking) {
  VulkanWindow vk;
  const struct {
    const char* command;
    VkResult result;
    bool frame_succeeds, rebuilds;
  } cases[] = {
      {"vkAcquireNextImageKHR", VK_ERROR_OUT_OF_DATE_KHR, true, true},
      {"vkAcquireNextImageKHR", VK_ERROR_SURFACE_LOST_KHR, false, false},
      {"vkQueueSubmit", VK_ERROR_OUT_OF_DEVICE_MEMORY, false, true},
      {"vkQueuePresentKHR", VK_SUBOPTIMAL_KHR, true, true},
      {"vkQueuePresentKHR", VK_ERROR_OUT_OF_DATE_KHR, true, true},
      {"vkQueuePresentKHR", VK_ERROR_SURFACE_LOST_KHR, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.command << " gives " << c.result);
    const int resets = vk->vk_swapchain_get_reset_counter(nullptr);
    driver().faults[c.command] = {c.result};
    vk->render_frame_begin(vk.gpu(), vk.window());
    vk->vk_frame_command_buffer_begin(nullptr, true, true, false);
    vk->vk_frame_command_buffer_end(nullptr, true, true, false);
    vk->render_frame_end(vk.gpu(), vk.window());
    EXPECT_EQ(vk->render_window_display_framebuffer(vk.gpu(), vk.window()), c.frame_succeeds);
    for (int i = 0; i < 4; ++i) vk.frame([] {});
    EXPECT_EQ(vk->vk_swapchain_get_reset_counter(nullptr), resets + c.rebuilds);
  }
  driver().faults["vkCreateImageView"] = {VK_ERROR_OUT_OF_DEVICE_MEMORY};
  EXPECT_FALSE(vk->render_window_reset(vk.gpu(), vk.window()));
  vk.frame([] {});
}

TEST_F(Faults, DynamicRenderingBelowVulkan13TakesTheExtensionsCommands) {
  driver().rendering_stubs = true;
  for (const char* version : {"", "vulkan1.3"}) {
    SCOPED_TRACE(version);
    driver().stub_calls = 0;
    VulkanWindow vk(250, 100, "Off", version);
    ASSERT_TRUE(vk->render_frame_begin(vk.gpu(), vk.window()));
    EXPECT_TRUE(vk->vk_frame_command_buffer_begin(nullptr, true, false, true));
    EXPECT_TRUE(vk->vk_frame_command_buffer_end(nullptr, true, false, true));
    EXPECT_TRUE(vk->render_window_display_framebuffer(vk.gpu(), vk.window()));
    // A Vulkan 1.3 instance makes the core names the right ones.
    EXPECT_EQ(driver().stub_calls, *version ? 2 : 0);
  }
}

TEST_F(Faults, RayTracingAndMeshTasksWithoutTheirExtensions) {
  VulkanWindow vk;
  const bool has_rays = vk->vk_gpu_is_extension_supported(nullptr, "VK_KHR_ray_tracing_pipeline");
  const size_t scene = vk->vk_raytracing_new(nullptr);
  EXPECT_EQ(vk->vk_raytracing_create_storage_image(scene, 4, 4, tvc::PIXEL_FORMAT_RGBA_U8), has_rays);
  EXPECT_EQ(vk->vk_raytracing_build_tlas(scene, false), has_rays);
  EXPECT_NE(vk.log().contains("raytracing (VK_KHR_ray_tracing_pipeline) is not supported"), has_rays);
  vk.frame([&] { vk->draw_mesh_tasks(nullptr, 0, 1); });
  EXPECT_NE(vk.log().contains("(VK_NV_mesh_shader) are not supported"),
            vk->vk_gpu_is_extension_supported(nullptr, "VK_NV_mesh_shader"));
}

class ModernGpu : public testing::Test {
 protected:
  void add_stage(tvc::GPU_SHADER_TYPE stage, std::string_view code) {
    ASSERT_TRUE(
        vk->gpu_program_load_shader_module_from_memory(nullptr, &program, stage, code.data(), code.size(), nullptr));
  }

  /// Adds a geometry with separate arrays to the scene.
  int add_geometry(tvc::GeometryCore& geometry, size_t scene, size_t faces) {
    geometry.set_alloc_params({.separate_arrays = true, .num_vertices = 4});
    geometry.alloc_vertex_data();
    geometry.alloc_face_data(faces, false);
    vk->vertex_buffer_gcore_upload(nullptr, &geometry);
    return vk->vk_raytracing_blas_add_geometry(scene, &geometry);
  }

  const bool modern = (driver() = {.modern = true}).modern;
  tvc::GpuProgramData program;
  VulkanWindow vk{250, 100, "Off", "vulkan1.2"};  // for the modules of rays and mesh tasks, which are SPIR-V 1.5
};

TEST_F(ModernGpu, IsDescribed) {
  size_t count = 0;
  char name[128] = {};
  vk->vk_gpu_get_num_physical_device_features(vk.gpu(), &count);
  vk->vk_gpu_get_physical_device_feature_name(vk.gpu(), count - 1, name);
  EXPECT_EQ(count, 151u);
  EXPECT_STREQ(name, "pushDescriptor");
  EXPECT_STREQ(vk->get_renderer_vendor(), "NVIDIA");
  EXPECT_TRUE(vk.log().contains("- NVIDIA driver version: 535.98_3.1"));

  VulkanPlugin reporting;
  reporting->enable_gpu_features_info(true);
  ASSERT_TRUE(reporting->initialize());
  EXPECT_TRUE(reporting->renderer_gpu_initialize(reporting->renderer_gpu_get_current(), nullptr));
  EXPECT_TRUE(reporting.log().contains("  - maxRayRecursionDepth                : 4"));
  EXPECT_TRUE(reporting.log().contains("  - minAccelerationStructureScratchOffsetAlignment              : 4096"));
  unsigned x = 0, y = 0, z = 0;
  EXPECT_TRUE(vk->vk_renderer_gpu_get_mesh_shader_properties_nv(vk.gpu(), "maxTaskWorkGroupSize", &x, &y, &z));
  EXPECT_EQ(std::tuple(x, y, z), std::tuple(32u, 2u, 1u));
  EXPECT_TRUE(vk->vk_raytracing_pipeline_get_property_value_khr_u32(vk.gpu(), "maxRayRecursionDepth", &x));
  EXPECT_TRUE(vk->vk_raytracing_pipeline_get_property_value_khr_u32(vk.gpu(), "unknown", &x));
  EXPECT_EQ(x, 4u);
}

TEST_F(ModernGpu, BuildsAccelerationStructures) {
  const size_t scene = vk->vk_raytracing_new(nullptr);
  const auto& builds = driver().builds;
  tvc::GeometryCore points, quad;
  EXPECT_EQ(scene, 0u);
  EXPECT_EQ(add_geometry(points, scene, 0), -1);
  EXPECT_EQ(add_geometry(quad, scene, 2), 0);
  ASSERT_TRUE(vk->vk_raytracing_build_blas(scene));
  const auto triangles = builds.at(0).geometry.triangles;
  EXPECT_EQ(std::tuple(triangles.vertexStride, triangles.maxVertex, triangles.indexType, builds[0].primitive_count),
            std::tuple(64u, 3u, VK_INDEX_TYPE_UINT16, 2u));
  EXPECT_EQ(builds[0].info.scratchData.deviceAddress % fake::kScratchAlignment, 0u);

  tvc::mat4 moved;
  moved.set_column(3, {5, 6, 7, 1});
  EXPECT_EQ(vk->raytracing_tlas_add_instance_data(scene, {}, 1, 0, 0xFF), -1);
  EXPECT_EQ(vk->raytracing_tlas_add_instance_data(scene, {}, 0, 0, 0xFF), 0);
  EXPECT_EQ(vk->raytracing_tlas_add_instance_data(scene, {}, 0, 3, 0x0F), 1);
  const auto updates = [&](bool asked) {
    EXPECT_TRUE(vk->vk_raytracing_build_tlas(scene, asked));
    return builds.back().info.mode == VK_BUILD_ACCELERATION_STRUCTURE_MODE_UPDATE_KHR;
  };
  EXPECT_FALSE(updates(true)) << "nothing to update yet";
  EXPECT_TRUE(vk->raytracing_tlas_update_instance_transform(scene, 1, moved));
  EXPECT_TRUE(updates(true));
  const auto second = reinterpret_cast<const VkAccelerationStructureInstanceKHR*>(
      fake::memory_at(builds.back().geometry.instances.data.deviceAddress))[1];
  EXPECT_EQ((std::array{second.transform.matrix[0][3], second.transform.matrix[2][3], second.transform.matrix[1][1]}),
            (std::array{5.0f, 7.0f, 1.0f}));
  EXPECT_EQ(
      (std::array<unsigned, 3>{second.instanceCustomIndex, second.instanceShaderBindingTableRecordOffset, second.mask}),
      (std::array{1u, 3u, 0x0Fu}));
  EXPECT_EQ(second.accelerationStructureReference, reinterpret_cast<uint64_t>(builds[0].info.dstAccelerationStructure));

  vk->raytracing_tlas_add_instance_data(scene, {}, 0, 0, 0xFF);
  EXPECT_FALSE(updates(true)) << "an update cannot add an instance";
  EXPECT_FALSE(updates(false));
  EXPECT_EQ(driver().live_structures, 2);
  driver().faults["vkQueueSubmit"] = {VK_ERROR_OUT_OF_DEVICE_MEMORY};
  EXPECT_FALSE(vk->vk_raytracing_build_blas(scene));
  EXPECT_TRUE(vk->terminate());
  EXPECT_EQ(driver().live_structures, 0);
}

TEST_F(ModernGpu, TracesRays) {
  const size_t scene = vk->vk_raytracing_new(nullptr);
  add_stage(tvc::GPU_SHADER_ANY_HIT, embedded::rays_rahit_spv);
  add_stage(tvc::GPU_SHADER_CLOSEST_HIT, embedded::rays_rchit_spv);
  add_stage(tvc::GPU_SHADER_MESH, embedded::empty_mesh_spv);
  for (int i = 0; i < 2; ++i) {
    add_stage(tvc::GPU_SHADER_MISS, embedded::rays_rmiss_spv);
    add_stage(tvc::GPU_SHADER_RAY_GENERATION, embedded::rays_rgen_spv);
  }
  ASSERT_TRUE(vk->vk_raytracing_create_storage_image(scene, 8, 8, tvc::PIXEL_FORMAT_SWAPCHAIN));
  const int set = vk->descriptorset_create(nullptr);
  EXPECT_EQ(vk->descriptorset_add_raytracing_acceleration_structure(set, scene, 0, VK_SHADER_STAGE_ALL), 0);
  EXPECT_EQ(vk->descriptorset_add_raytracing_storage_image(set, scene, 1, VK_SHADER_STAGE_ALL), 1);
  ASSERT_TRUE(vk->descriptorset_build(set) && vk->descriptorset_update(set) &&
              vk->vk_raytracing_build_tlas(scene, false));
  tvc::GpuPipelineStateData* state = vk->pipeline_state_create(nullptr);
  state->gpu_program = &program;
  EXPECT_FALSE(vk->vk_raytracing_shader_binding_table_init(scene, state));
  EXPECT_TRUE(vk->vk_raytracing_set_ray_recursion_depth(scene, 31));
  EXPECT_FALSE(vk->vk_raytracing_pipeline_init(scene, state, set + 1000, 0));
  EXPECT_TRUE(vk.log().contains(") - descriptor set is invalid. Pipeline build failed."));
  ASSERT_TRUE(vk->vk_raytracing_pipeline_init(scene, state, set, 0));
  EXPECT_EQ(driver().recursion_depth, 4u);
  EXPECT_EQ(driver().group_stages, (std::vector{VK_SHADER_STAGE_RAYGEN_BIT_KHR, VK_SHADER_STAGE_RAYGEN_BIT_KHR,
                                                VK_SHADER_STAGE_MISS_BIT_KHR, VK_SHADER_STAGE_MISS_BIT_KHR,
                                                VK_SHADER_STAGE_CLOSEST_HIT_BIT_KHR, VK_SHADER_STAGE_ANY_HIT_BIT_KHR}));

  tvc::GpuCommandList* list = vk->command_list_create(nullptr, 0);
  ASSERT_TRUE(vk->vk_command_buffer_begin(list));
  EXPECT_TRUE(vk->vk_raytracing_pipeline_bind(list, state) && vk->descriptorset_bind_raytracing(list, set));
  EXPECT_EQ(driver().described, driver().builds.back().info.dstAccelerationStructure)
      << "built after the set was written";
  EXPECT_FALSE(vk->vk_raytracing_raytrace(list, scene, 8, 8, nullptr, 0)) << "no table";
  ASSERT_TRUE(vk->vk_raytracing_shader_binding_table_init(scene, state));
  ASSERT_TRUE(vk->vk_raytracing_raytrace(list, scene, 8, 8, nullptr, 0));
  EXPECT_TRUE(vk->vk_command_buffer_end(list) && vk->vk_command_buffer_submit(list));

  std::vector<std::vector<int>> groups;
  for (const auto& region : driver().regions) {
    EXPECT_EQ(region.deviceAddress % fake::kBaseAlignment, 0u);
    groups.emplace_back();
    for (VkDeviceSize at = 0; at < region.size; at += region.stride) {
      groups.back().push_back(fake::memory_at(region.deviceAddress + at)[fake::kHandleSize - 1] - 1);
    }
  }
  EXPECT_EQ(groups, (std::vector<std::vector<int>>{{0}, {2, 3}, {4}}));

  tvc::GpuRenderTarget* target =
      vk->gpu_render_target_create_2d(vk.gpu(), 4, 4, tvc::PIXEL_FORMAT_RGBA_U8, 1, true, true, true, 0, false);
  EXPECT_TRUE(vk->gpu_render_target_copy_from_raytracing_storage_image(target, 0, scene));
  vk.frame([&] { EXPECT_FALSE(vk->pipeline_state_bind(state)); });
  EXPECT_TRUE(vk.log().contains("is a raytracing pipeline, graphics pipeline expected."));
}

TEST_F(ModernGpu, AModuleThatTheDriverRefusesIsReportedOnce) {
  driver().faults["vkCreateShaderModule"] = {VK_ERROR_OUT_OF_HOST_MEMORY};
  tvc::GpuProgram refused;
  refused.set_name("refused");
  const std::string_view module = embedded::empty_mesh_spv;
  EXPECT_FALSE(refused.spirv_shader_module_load_from_memory(vk.renderer(), tvc::GPU_SHADER_MESH,
                                                            reinterpret_cast<const unsigned char*>(module.data()),
                                                            module.size(), "main", "empty.mesh.spv"));
  EXPECT_EQ(vk.log().count("GPU program refused - "), 1) << vk.log().text();
  EXPECT_TRUE(
      vk.log().contains("GPU program refused - Mesh shader creation failed - error: VK_ERROR_OUT_OF_HOST_MEMORY"));
}

TEST_F(ModernGpu, DrawsMeshTasks) {
  add_stage(tvc::GPU_SHADER_MESH, embedded::empty_mesh_spv);
  const int set = vk->descriptorset_create(nullptr);
  tvc::GpuPipelineStateData* state = vk->pipeline_state_create(nullptr);
  state->gpu_program = &program;
  ASSERT_TRUE(vk->descriptorset_build(set) && vk->pipeline_state_init_v2(state, set));
  vk->draw_mesh_tasks(nullptr, 1, 1);
  vk.frame([&] {
    EXPECT_TRUE(vk->pipeline_state_bind(state));
    vk->draw_mesh_tasks(nullptr, 2, 5);
    vk->draw_triangles(3, 0);  // Not with this pipeline.
  });
  EXPECT_EQ(driver().mesh_draws, (std::vector{std::pair(5u, 2u)}));
  EXPECT_FALSE(vk->vk_raytracing_pipeline_bind(nullptr, state));
  EXPECT_TRUE(vk.log().contains("is a graphics pipeline, raytracing pipeline expected. Bound failed."));
}

// This machine's GPU enables sizes of points in geometry stages, and runs subgroup operations in pixel and compute
// stages alone: these are the rules for other GPUs, of which the validation layer knows nothing.
class OtherGpu : public testing::Test {
 protected:
  /// Why the program of `stages` does not load or build a pipeline: a module's reason, or the log's last line; "built"
  /// where it builds.
  std::string outcome(std::initializer_list<std::pair<tvc::GPU_SHADER_TYPE, std::string_view>> stages) {
    tvc::GpuProgramData program;
    for (const auto& [stage, code] : stages) {
      if (!vk->gpu_program_load_shader_module_from_memory(nullptr, &program, stage, code.data(), code.size(), nullptr))
        return program.get_shader_info_log(stage);
    }
    const int set = vk->descriptorset_create(nullptr);
    tvc::GpuPipelineStateData* state = vk->pipeline_state_create(nullptr);
    state->gpu_program = &program;
    const bool built = vk->descriptorset_build(set) && vk->pipeline_state_init_v2(state, set);
    vk->pipeline_state_kill(state);
    return built ? "built" : vk.log().text();
  }

  static constexpr VkShaderStageFlags kStages = VK_SHADER_STAGE_VERTEX_BIT | VK_SHADER_STAGE_FRAGMENT_BIT;
  const bool modern = (driver() = {.modern = true, .without_point_sizes = true, .subgroup_stages = kStages}).modern;
  VulkanWindow vk{250, 100, "Off", "vulkan1.2"};
};

TEST_F(OtherGpu, WithoutSizesOfPointsAGeometryStageMustNotWriteOne) {
  EXPECT_EQ(outcome({{tvc::GPU_SHADER_VERTEX, embedded::corners_vert_spv},
                     {tvc::GPU_SHADER_GEOMETRY, embedded::unsized_points_geom_spv}}),
            "built");
  // Writing it needs a capability that the device then lacks.
  EXPECT_EQ(outcome({{tvc::GPU_SHADER_VERTEX, embedded::corners_vert_spv},
                     {tvc::GPU_SHADER_GEOMETRY, embedded::sized_points_geom_spv}}),
            "the capability GeometryPointSize needs the feature shaderTessellationAndGeometryPointSize, which the "
            "device lacks");
}

TEST_F(OtherGpu, RunsSubgroupOperationsInItsStages) {
  EXPECT_EQ(outcome({{tvc::GPU_SHADER_VERTEX, embedded::subgroups_vert_spv}}), "built");
  EXPECT_EQ(outcome({{tvc::GPU_SHADER_VERTEX, embedded::subgroup_quads_vert_spv}}),
            "the Vertex shader uses quad subgroup operations, which the device's subgroupQuadOperationsInAllStages "
            "allows only in the Pixel and Compute stages");
}

}  // namespace
}  // namespace test::vulkan
