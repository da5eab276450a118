#include "sdk/runtime/compute_reports.h"

#include <cstring>
#include <numeric>

#include "core/interfaces/cuda.h"
#include "core/interfaces/opencl.h"
#include "core/interfaces/physx5.h"
#include "tests/sdk/runtime/sdk_fixture.h"

namespace {

using testing::AllOf;
using testing::EndsWith;
using testing::HasSubstr;
using testing::StartsWith;

/// The generated operations of the stand-in plug-ins call this. Here they all answer zero.
template <class Result, class... Arguments>
Result forward(int, Arguments&&...) {
  return Result();
}

using namespace tvc;
using namespace tve;

struct EmptyOpenCl : OpenCLPlugin {
  EmptyOpenCl() { set_type(PLUGIN_TYPE_COMPUTE); }
#include "OpenCL/operations.inc"
};

struct EmptyCuda : CudaPlugin {
  EmptyCuda() { set_type(PLUGIN_TYPE_COMPUTE); }
#include "CUDA/operations.inc"
};

struct EmptyPhysX : PhysX5Plugin {
  EmptyPhysX() { set_type(PLUGIN_TYPE_PHYSICS); }
#include "PhysX5/operations.inc"
};

struct ComputeReport : SdkTest {
  ~ComputeReport() override { QZ.opencl_plugin = QZ.cuda_plugin = QZ.physx_plugin = nullptr; }

  static std::string cuda_report(std::uint64_t gpu) {
    return printed([&] { EXPECT_TRUE(qz_cuda_print_report(gpu)); });
  }
};

TEST_F(ComputeReport, SaysWhyItHasNothingToList) {
  for (const char* key : {"cuda_print_report", "opencl_print_report", "physx_print_report"}) {
    qz::app_set_param_bool(key, true);
  }
  EXPECT_THAT(printed([] { qz::init(nullptr); }),
              HasSubstr("[ PhysX 5 info ]\nPhysX 5 plugin not loaded.\n\n[ OpenCL info ]\nOpenCL plugin not loaded.\n\n"
                        "[ CUDA info ]\nCUDA plugin not loaded.\n"));

  EmptyOpenCl opencl;
  EmptyCuda cuda;
  EmptyPhysX physx;
  QZ.opencl_plugin = &opencl;
  QZ.cuda_plugin = &cuda;
  QZ.physx_plugin = &physx;
  EXPECT_EQ(
      printed([] { EXPECT_FALSE(qz_opencl_print_report() || qz_cuda_print_report(0) || qz_physx_print_report()); }),
      "[ OpenCL info ]\nOpenCL platforms found: 0.\n[ CUDA info ]\nCUDA devices found: 0.\n"
      "[ PhysX 5 info ]\nUnable to read PhysX 5 info.\n");
  QZ.physx_plugin = &cuda;
  EXPECT_THAT(printed(qz_physx_print_report), HasSubstr("not loaded")) << "a plug-in of another kind";
}

TEST_F(ComputeReport, ListsOpenClDevicesWithoutAnUnknownType) {
  struct : EmptyOpenCl {
    int get_num_platforms(unsigned* count) override { return *count = 1; }
    int get_num_devices(unsigned, unsigned* count) override { return *count = 2; }
    int get_platform_info(unsigned, char* vendor, char* name, char* version) override {
      *vendor = 'a', *name = 'b', *version = 'c';
      return 1;
    }
    int get_device_info(unsigned, unsigned, char* vendor, char* name, char* version, char* driver) override {
      *vendor = 'd', *name = 'e', *version = 'f', *driver = 'g';
      return 1;
    }
    int get_device_type(unsigned, unsigned device, int* type) override { return *type = device == 0 ? 3 : 9; }
    int get_device_compute_units_info(unsigned, unsigned, unsigned* units, unsigned* mhz, unsigned* flops) override {
      *units = 8, *mhz = 900, *flops = 70;
      return 1;
    }
  } opencl;
  QZ.opencl_plugin = &opencl;
  const std::string names = "  - vendor: d\n  - name: e\n  - version: f\n  - driver version: g\n";
  const std::string units = "  - compute units: 8\n  - clock frequency: 900 MHz\n  - flops: 70 \n";
  EXPECT_EQ(printed(qz_opencl_print_report),
            "[ OpenCL info ]\n# of OpenCL platforms: 1\nOpenCL platform 0\n- vendor: a\n- name: b\n- version: c\n"
            "- number of devices: 2\n- device 0\n" +
                names + "  - type: NPU\n" + units + "- device 1\n" + names + units);
}

TEST_F(ComputeReport, ListsTheChosenCudaDeviceOrAll) {
  struct : EmptyCuda {
    CudaDevice device{};
    int get_num_devices() override { return 2; }
    const CudaDevice* get_device(int) override { return &device; }
  } cuda;
  // Each number of the record is its own offset, but for those that are shown in other units.
  for (int offset = 384; offset < 512; offset += 4) std::memcpy((char*)&cuda.device + offset, &offset, 4);
  std::memset(cuda.device.name, 'n', sizeof cuda.device.name);
  std::strcpy(cuda.device.pci_bus_id_string, "0:1");
  cuda.device.total_memory = 4294967295;
  cuda.device.core_clock_rate = 1'500'999;
  cuda.device.mem_clock_rate = 7'000'000;
  cuda.device.l2_cache_size = 4096;
  QZ.cuda_plugin = &cuda;

  EXPECT_EQ(cuda_report(1),
            "[ CUDA info ]\n# of CUDA devices: 2\nCUDA device 1\n- name: " + std::string(128, 'n') +
                "\n- compute capability: 504.508\n- cuda cores: 476\n- cuda cores per SM: 472\n"
                "- multiprocessors (SMs): 468\n- core clock: 1500 MHz\n- memory clock: 7000 MHz\n"
                "- memory bus width: 424-bit\n- memory bandwidth: 428 GB/s\n- pciBusId: 0:1\n- total Memory: 4095 MB\n"
                "- maxThreadsDim: [388 ; 392 ; 396]\n- SIMDWidth: 400\n- memPitch: 404\n- regsPerBlock: 408\n"
                "- textureAlign: 412\n- pci bus id: 432\n- L2 cache size: 4 KB\n- total constant memory: 444 bytes\n"
                "- shared_mem_per_block: 448\n- max_shared_mem_per_sm: 452\n- max_threads_per_block: 456\n"
                "- max_threads_per_sm: 460\n- warp_size: 464\n- max_grid_size: [480 ; 484 ; 488]\n"
                "- max_block_dim: [492 ; 496 ; 500]\n");
  EXPECT_THAT(cuda_report(5), AllOf(HasSubstr("CUDA device 0\n"), HasSubstr("CUDA device 1\n")));
}

TEST_F(ComputeReport, DescribesThePhysXGpuWithOrWithoutAName) {
  struct : EmptyPhysX {
    const char* name = nullptr;
    bool read_physx_info() override { return true; }
    void get_version(int* numbers) override { std::iota(numbers, numbers + 3, 5); }
    const char* physx_info_get_cuda_gpu_name() override { return name; }
    int physx_info_get_cuda_gpu_clock_frequency_khz() override { return 1'800'500; }
    size_t physx_info_get_cuda_gpu_total_memory_size_kb() override { return 8 << 20; }
    bool physx_info_get_cuda_gpu_support_arch(const char* code) override { return utils::view(code) == "sm52"; }
  } physx;
  QZ.physx_plugin = &physx;
  EXPECT_THAT(printed(qz_physx_print_report),
              AllOf(StartsWith("[ PhysX 5 info ]\nPhysX API version: 5.6.7\n- dedicated GPU : NO\n"),
                    HasSubstr("frequency: 1800 MHz\n- CUDA GPU total memory size: 8192 MB\n"),
                    EndsWith("- SM50(GM100): NO\n- SM52(GM200): YES\n- SM60(GP100): NO\n")));
  physx.name = "Model";
  EXPECT_THAT(printed(qz_physx_print_report), HasSubstr("5.6.7\n- CUDA GPU: Model\n- dedicated"));
}

}  // namespace
