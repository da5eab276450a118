#pragma once

#include <string>
#include <vector>

#include "sdk/runtime/qz.h"

// The list of the demos that can be run. It belongs to the main thread.

using QZ_DemoParameter = qz::demo_extra_param;

/// One entry of the registry.
struct QZ_DemoInfo {
  static constexpr size_t kMaxParams = 16;

  int type = qz::kBuiltInDemo;
  int id = 0;
  bool osi_enabled = true;
  bool benchmark_allowed = true;
  bool submit_score_allowed = false;
  bool spare_flag = false;
  std::string code;
  std::string display_name;
  std::string description;
  std::string filename;  ///< From the application directory.
  std::string renderer_type = "OpenGL";
  std::string md5_digest;     ///< Of the file, in lower-case hexadecimal; empty for no check.
  std::string sha256_digest;  ///< Likewise.
  std::string info_url;
  std::string scores_server_name;
  std::string scores_url;
  std::string scores_submit_url;
  std::vector<QZ_DemoParameter> params;

  /// Drops a parameter of an unknown type, and those beyond `kMaxParams`.
  void add_param(const QZ_DemoParameter& param);
  /// Sets the parameters, in their order.
  void apply_params() const;
  /// Makes those of the score addresses that are not empty the application's.
  void apply_score_server() const;
  /// Takes everything but the digests and the parameters.
  void copy(const QZ_DemoInfo* other);
};

/// Adds the built-in entries, unless the host has registered its own.
void qz_demolist_init();
void qz_demolist_add(const qz::demo_info& info);
void qz_demolist_kill();
void qz_demolist_print();

/// The first entry with this code, or null.
QZ_DemoInfo* qz_demolist_get(const char* code);
/// The first entry with this file, given as registered or with the application directory before it; or null.
QZ_DemoInfo* qz_demolist_get2(const char* filename);
/// Null for an unknown code.
const char* qz_demolist_get_renderer_type(const char* code);
