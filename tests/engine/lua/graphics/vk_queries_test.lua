-- The questions about Vulkan are answered in an OpenGL window too.
local vk = tv_vk

local function names(count, get, ...)
  local set, arguments = {}, { ... }
  for i = 0, count - 1 do
    arguments[select("#", ...) + 1] = i
    set[get(table.unpack(arguments))] = true
  end
  return set
end

local gpus = vk.get_num_gpus()
expect_true("GPUs", gpus > 0 and #vk.gpu_get_name(0) > 0 and vk.gpu_get_device_id(0) > 0)
expect("API version", (vk.gpu_get_api_version(0)), 1)
expect_true("instance extensions", names(vk.instance_get_num_extensions(), vk.instance_get_extension_name).VK_KHR_surface)
expect_true("layers", names(vk.instance_get_num_layers(), vk.instance_get_layer_name).VK_LAYER_KHRONOS_validation)
expect_true("GPU extensions", names(vk.gpu_get_num_extensions(0), vk.gpu_get_extension_name, 0).VK_KHR_swapchain)
expect("supported", { vk.gpu_is_extension_supported(0, "VK_KHR_swapchain"), vk.gpu_is_extension_supported(0, "VK_KHR"),
  vk.gpu_is_extension_supported(0), vk.gpu_is_extension_supported_v2(0, "VK_KHR_swapchain") }, { true, false, false, false })
expect_true("driver", vk.driver_properties_khr_get_value_1i(0, "driverID") > 0 and #vk.driver_properties_khr_get_value_str(0, "driverName") > 0)
expect_true("heap", vk.gpu_get_heap_size(0, 0) > 0)

-- What Vulkan demands of every GPU
local feature = vk.get_physical_device_feature_index(0, "robustBufferAccess")
expect("feature", { vk.get_physical_device_feature_name(0, feature), vk.get_physical_device_feature_state(0, feature),
  vk.get_physical_device_feature_vulkan_version(0, feature) }, { "robustBufferAccess", 1, 1, 0 })
for name, case in pairs {
  maxImageDimension2D = { "1u32", function(x) return x >= 4096 end },
  maxComputeWorkGroupSize = { "3u32", function(x, y, z) return math.min(x, y) >= 128 and z >= 64 end },
  minTexelOffset = { "1s32", function(x) return x <= -8 end },
  viewportBoundsRange = { "2f32", function(low, high) return low <= -8192 and high >= 8191 end },
  nonCoherentAtomSize = { "1u64", function(x) return x >= 1 and x <= 256 end },
} do
  local index = vk.get_physical_device_limit_index(0, name)
  expect(name, { vk.get_physical_device_limit_name(0, index), vk.get_physical_device_limit_type(0, index) }, { name, case[1] })
  expect_true(name, case[2](vk["get_physical_device_limit_" .. case[1]:sub(2)](0, index)))
end

local limits = vk.get_num_physical_device_limits(0)
expect("past the end", { vk.gpu_get_name(gpus), vk.get_physical_device_limit_type(0, limits), vk.get_physical_device_limit_name(0, -1),
  vk.gpu_get_heap_size(0, vk.gpu_get_num_memory_heaps(0)), vk.gpu_get_device_id(gpus) }, { "", "", "", 0, 0, 0 })

tv_renderer.vk_cleanup()
expect("started again by a question", tv_renderer.vk_get_num_gpus(), gpus)
expect("already started", tv_renderer.vk_init("gpu_features_info_disabled"), 1)
