#include "engine/host_api/gpu_database.h"

gpuDbData g_gpu_db_data;

namespace {

constexpr size_t kMaxScreenName = 31;
constexpr size_t kMaxName = 63;
constexpr size_t kMaxFileName = 127;
constexpr size_t kMaxUrl = 255;

int store(std::string& field, const char* text, size_t max_length) {
  if (text) field = std::string_view(text).substr(0, max_length);
  return text != nullptr;
}

}  // namespace

int tve_utils_gpudb_set_use_test_db(bool use) {
  g_gpu_db_data.use_test_db = use;
  return 1;
}

int tve_utils_gpudb_set_brantel_submit_file_name(const char* name) {
  return store(g_gpu_db_data.submit_file_name, name, kMaxFileName);
}

int tve_utils_gpudb_set_http_user_agent(const char* user_agent) {
  return store(g_gpu_db_data.http_user_agent, user_agent, kMaxName);
}

int tve_utils_gpudb_set_app_vendor(const char* first, const char* second, const char* third) {
  store(g_gpu_db_data.app_vendor[0], first, kMaxName);
  store(g_gpu_db_data.app_vendor[1], second, kMaxName);
  store(g_gpu_db_data.app_vendor[2], third, kMaxName);
  return 1;
}

int tve_utils_gpudb_set_app_version(int major, int minor, int patch, int build) {
  g_gpu_db_data.app_version = {major, minor, patch, build};
  return 1;
}

int tve_utils_gpudb_set_failure_url(const char* url) { return store(g_gpu_db_data.failure_url, url, kMaxUrl); }
int tve_utils_gpudb_set_screen_name(const char* name) { return store(g_gpu_db_data.screen_name, name, kMaxScreenName); }

int tve_utils_gpudb_set_score_data(int a, int b, int c, int d, bool flag, int detail, int duration_ms) {
  g_gpu_db_data.score_values = {a, b, c, d};
  g_gpu_db_data.score_flag = flag;
  g_gpu_db_data.score_detail = detail;
  g_gpu_db_data.duration_ms = duration_ms;
  return 1;
}

int tve_utils_gpudb_submit(char*) { return 0; }
