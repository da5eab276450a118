#pragma once

// Presets make scores comparable: they allow only a few values of each setting that decides a test's load.

struct QZ_GlobalData;

/// The setting that tells the runs of a benchmark apart.
enum class BenchmarkSetting { kNone, kShaderPrecision, kTessellation, kParticles, kInstances, kPathTracing };
BenchmarkSetting benchmark_setting_of(int benchmark_id);

/// Whether this run is a benchmark with a preset.
bool is_preset_in_force();

/// Replaces the settings that presets do not allow, and writes the preset's label.
void normalize_preset(QZ_GlobalData& data);
