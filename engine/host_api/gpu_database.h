#pragma once

#include <array>
#include <string>

// The record of a score for an online GPU database. It can be filled, but is not sent on this platform. Texts are cut
// to the lengths given, and a setter of one text returns 0 for null.

struct gpuDbData {
  bool use_test_db = false;
  std::string submit_file_name;  ///< 127 characters
  std::string http_user_agent;   ///< 63
  std::string app_vendor[3];     ///< 63 each
  std::array<int, 4> app_version{};
  std::string failure_url;  ///< 255
  std::string screen_name;  ///< 31
  std::array<int, 4> score_values{};
  bool score_flag = false;
  int score_detail = 0;
  int duration_ms = 60000;
};

/// The process's one record. It has no lock.
extern gpuDbData g_gpu_db_data;

int tve_utils_gpudb_set_use_test_db(bool use);
int tve_utils_gpudb_set_brantel_submit_file_name(const char* name);
int tve_utils_gpudb_set_http_user_agent(const char* user_agent);
/// A null text is skipped.
int tve_utils_gpudb_set_app_vendor(const char* first, const char* second, const char* third);
int tve_utils_gpudb_set_app_version(int major, int minor, int patch, int build);
int tve_utils_gpudb_set_failure_url(const char* url);
int tve_utils_gpudb_set_screen_name(const char* name);
int tve_utils_gpudb_set_score_data(int a, int b, int c, int d, bool flag, int detail, int duration_ms);

/// Sends nothing, and returns 0.
int tve_utils_gpudb_submit(char* reply);
