#pragma once

#include <cstddef>
#include <cstdint>

// What the GPU monitor knows of each GPU and of the machine. GPUs count from 0, and texts go into buffers of 128
// characters. The functions that count the GPUs or ask about the machine load the monitor. The others return 0 and
// write nothing until then, and for a GPU that does not exist.

/// Counts the GPUs.
int tve_vsm_get_num_gpus(uint64_t* count);

/// Gets a GPU's name, its board's, or its chip's code name.
int tve_vsm_get_gpu_fullname(size_t gpu, char* name);
int tve_vsm_get_gpu_marketing_name(size_t gpu, char* name);
int tve_vsm_get_gpu_codename(size_t gpu, char* name);

/// Gets the name of an architecture, into 32 characters. 0 when it is not known.
int tve_vsm_get_gpu_architecture(size_t gpu, char* name);

/// Looks a name up by PCI ids; a revision of 0 stands for any. For an unknown device `name` is empty, and the result 0.
int tve_vsm_get_gpu_name_from_device_id(char* name, uint64_t vendor_id, uint64_t device_id, uint64_t revision_id);

/// Gets the driver's name and version as one text. An unknown driver writes nothing.
int tve_vsm_get_gpu_driver(size_t gpu, char* driver);

/// Gets them apart.
int tve_vsm_get_gpu_driver_v2(size_t gpu, char* name, char* version);
int tve_vsm_get_gpu_driver_v3(size_t gpu, char* name, char* version, char* extra);

/// Gets the video BIOS's version. An unknown one writes nothing.
int tve_vsm_get_gpu_bios(size_t gpu, char* version);

/// Gets the PCI ids of the chip and of the board.
int tve_vsm_get_pci_identifiers(size_t gpu, uint64_t* vendor_id, uint64_t* device_id, uint64_t* subvendor_id,
                                uint64_t* subdevice_id);

/// Gets the PCI revision.
int tve_vsm_get_gpu_revision_id(size_t gpu, uint64_t* revision_id);

/// Gets the PCI bus, which is above 1000 when it is not known, or the number on that bus.
int tve_vsm_get_gpu_bus_id(size_t gpu, int* bus);
int tve_vsm_get_gpu_pci_device_number(size_t gpu, int* number);

/// Gets the kind of adapter, as a code and as a text of 32 characters.
int tve_vsm_gpu_get_type(size_t gpu, int* type, char* name);

/// Tells whether the board is overclocked from the factory.
int tve_vsm_gpu_is_overclocked(size_t gpu, int* overclocked);

/// Counts shader, ray-tracing and tensor cores, and execution units.
int tve_vsm_get_gpu_cores(size_t gpu, uint64_t* shader, uint64_t* ray_tracing, uint64_t* tensor,
                          uint64_t* execution_units);

/// Counts shader cores, texture units and render output units.
int tve_vsm_get_gpu_config(size_t gpu, uint64_t* cores, uint64_t* tmus, uint64_t* rops);

/// Gets one figure: "cores", "cores-db", "rops", "rops-db", "tmus", "eus", "xe-cores", "rt-cores",
/// "nv_shader_pipe_count", "nv_shader_subpipe_count", "nv_memory_partition_count", "nv_tpc_count", "nv_tpc_mask",
/// "nv_sm_count" or "nv_sp_count". Another key writes nothing.
int tve_vsm_get_gpu_arch_data_u32(size_t gpu, const char* key, uint64_t* value);

/// Gets the thermal design power in watts.
int tve_vsm_get_gpu_tdp(size_t gpu, int* watts);

/// Describes the video memory.
int tve_vsm_get_memory_info(size_t gpu, uint64_t* size_mb, char* type, char* vendor, char* info, int* bus_width);

/// Tells whether a resizable BAR is supported, and whether it is on.
int tve_vsm_resizable_bar_get_info(size_t gpu, int* supported, int* enabled);

/// Gets the version of AMD's OverDrive.
int tve_vsm_amd_get_overdrive_version(size_t gpu, int* version);

/// Answers whether AMD's ADLX library serves the GPU.
int tve_vsm_amd_adlx_supported(size_t gpu);

/// Gets five facts from AMD's AGS library.
int tve_vsm_amd_ags_get_gpu_info(size_t gpu, int* a, int* b, int* c, int* d, int* e);

/// Gets the processor's name.
int tve_vsm_get_cpu_name(char* name);

/// Gets the processor's clock as it was when the monitor was loaded.
int tve_vsm_get_cpu_speed_mhz(uint64_t* mhz);

/// Gets the size of the machine's memory, or of what is free of it. Both read 0 on Linux.
int tve_vsm_get_cpu_mem_size_mb(uint64_t* size_mb);
int tve_vsm_get_cpu_mem_available_size_mb(uint64_t* size_mb);

/// Counts the processor's cores. Both read 0 on Linux.
int tve_vsm_get_cpu_logical_cores(uint32_t* count);
int tve_vsm_get_cpu_physical_cores(uint32_t* count);

/// Gets the system's name, kernel release and word size.
int tve_vsm_get_os_name(char* name);
