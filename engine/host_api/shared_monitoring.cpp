#include "engine/host_api/shared_monitoring.h"

#include "engine/host_api/lookup.h"

using namespace tve;

namespace {

template <typename T>
int no_reading(T* value) {
  put(value, 0);
  return 0;
}

}  // namespace

int tve_rt_connect(uint64_t) { return 0; }

int tve_rt_connect_ma() { return 0; }

int tve_rt_connect_ep() { return 0; }

int tve_rt_disconnect() { return 0; }

int tve_rt_read_gpu_data(uint64_t) { return 0; }

int tve_rt_read_gpu_data_ma() { return 0; }

int tve_rt_read_gpu_data_ep() { return 0; }

int tve_rt_get_num_gpus(size_t* count) {
  put(count, 0);
  return count != nullptr;
}

int tve_rt_get_gpu_name(size_t, char*) { return 0; }

int tve_rt_get_gpu_core_temperature(size_t, float* value) { return no_reading(value); }

int tve_rt_get_gpu_mem_temperature(size_t, float* value) { return no_reading(value); }

int tve_rt_get_gpu_vrm_temperature(size_t, float* value) { return no_reading(value); }

int tve_rt_get_gpu_core_usage(size_t, float* value) { return no_reading(value); }

int tve_rt_get_gpu_mem_usage(size_t, float* value) { return no_reading(value); }

int tve_rt_get_gpu_core_clock(size_t, float* value) { return no_reading(value); }

int tve_rt_get_gpu_mem_clock(size_t, float* value) { return no_reading(value); }

int tve_rt_get_gpu_power(size_t, float* value) { return no_reading(value); }

int tve_rt_get_policy_limit_power(size_t, int* limit) { return no_reading(limit); }

int tve_rt_get_policy_limit_temperature(size_t, int* limit) { return no_reading(limit); }

int tve_rt_get_policy_limit_voltage(size_t, int* limit) { return no_reading(limit); }

int tve_rt_get_policy_limit_overvoltage(size_t, int* limit) { return no_reading(limit); }

int tve_rt_get_all_policy_limits(size_t, int*, int*, int*, int*) { return 0; }

int tve_rt_get_cpu_temperature_and_usage(size_t, float* temperature, float* usage) {
  put(temperature, 0);
  put(usage, 0);
  return 1;
}
