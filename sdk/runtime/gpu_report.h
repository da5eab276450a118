#pragma once

#include <cstddef>

/// Prints what the GPU monitor knows of one GPU or, for an index above 128, of all.
void qz_gpumon_print_info(std::size_t gpu);
