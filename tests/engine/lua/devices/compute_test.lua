dofile(rig.source_path "tests/support/stand_ins/stand_in.lua")

drive("OpenCL", tv_opencl, {
  { "get_num_platforms", {}, { 2 }, op(1, out(2)) },
  { "get_platform_info", { 1 }, { "v", "n", "1.2" }, op(2, 1, out "v", out "n", out "1.2") },
  { "get_num_devices", { 1 }, { 3 }, op(3, 1, out(3)) },
  { "get_device_info", { 1.7, 0.2 }, { "v", "n", "3", "d" }, op(4, 1, 0, out "v", out "n", out "3", out "d") },
  { "get_device_type", { 1, 2 }, { 3 }, op(5, 1, 2, out(3)) },
  { "get_device_compute_units_info", { 1, 2 }, { 8, 900, 70 }, op(6, 1, 2, out(8), out(900), out(70)) },
  { "get_device_num_extensions", { 1, 2 }, { 5 }, op(7, 1, 2):gives(5) },
  { "get_device_extension", { 1, 2, 4 }, { ("e"):rep(127) }, op(8, 1, 2, 4):gives(("e"):rep(300)) },
  { "get_device_extension", { 1, 2, 5 }, { "" }, op(8, 1, 2, 5):gives(nil) },
  { "get_device_cap_1u64", { 1, 2, "a" }, { 1 << 40 }, op(9, 1, 2, "a", out(1 << 40)) },
  { "get_device_cap_1i", { 1, 2, "b" }, { -4 }, op(10, 1, 2, "b", out(-4)) },
  { "get_device_cap_2i", { 1, 2, "c" }, { 4, 5 }, op(11, 1, 2, "c", out(4), out(5)) },
  { "get_device_cap_3i", { 1, 2, "d" }, { 4, 5, 6 }, op(12, 1, 2, "d", out(4), out(5), out(6)) },
})

-- A name without a terminator, the bus id, the memory, and then each int holding its own offset.
local device = string.pack("c128c256I4", ("n"):rep(128), "0000:01:00.0", 3 << 30)
for offset = 388, 508, 4 do device = device .. string.pack("i4", offset) end
local function of_device(entry, name, ...) return { entry, { 1, name }, { ... }, op(3, 1):gives(device) } end

drive("CUDA", tv_cuda, {
  { "sm_version_to_num_cores", { 8, 6 }, { 128 }, op(1, 8, 6):gives(128) },
  { "get_num_devices", {}, { 2 }, op(2):gives(2) },
  { "get_driver_version", {}, { 12020 }, op(4):gives(12020) },
  { "get_cuda_version", {}, { 12, 2, 1 }, op(5, out(12), out(2), out(1)) },
  { "device_get_name", { 9 }, { "" }, op(3, 9):gives(nil) },
  of_device("device_get_name", nil, ("n"):rep(127)),
  of_device("device_get_pci_bus_id_string", nil, "0000:01:00.0"),
  of_device("device_get_total_memory", nil, 3072),
  of_device("device_get_attribute_1i", "simd_width", 400),
  of_device("device_get_attribute_1i", "warp_size", 464),
  of_device("device_get_attribute_1i", "cuda_cores", 476),
  of_device("device_get_attribute_1i", "WARP_SIZE", 0),
  of_device("device_get_attribute_2i", "compute_capability", 504, 508),
  of_device("device_get_attribute_3i", "max_threads_dim", 388, 392, 396),
  of_device("device_get_attribute_3i", "max_block_dim", 492, 496, 500),
  of_device("device_get_attribute_3i", "compute_capability", 0, 0, 0),
})
