#pragma once

#include <cstdint>

// Reports on what the optional compute and physics plug-ins know of the machine. Each is printed in every case, and
// answers false when it ends early: without the plug-in, or without anything to list.

bool qz_opencl_print_report();
/// Lists the device `gpu`, or every device when there is no such one.
bool qz_cuda_print_report(std::uint64_t gpu);
bool qz_physx_print_report();
