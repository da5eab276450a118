#include "engine/host_api/other_platforms.h"

int tve_utils_open_url_w(const wchar_t*) { return 0; }
int tve_utils_sys_exec(const char*, const char*, const char*) { return 0; }
int tve_utils_sys_exec_w(const wchar_t*, const wchar_t*, const wchar_t*) { return 0; }
int tve_utils_shell_exe(const char*, const char*, const char*, int, int, bool) { return 0; }
int tve_utils_shell_exe_w(const wchar_t*, const wchar_t*, const wchar_t*, int, int, bool) { return 0; }
int tve_utils_process_create(const char*, unsigned*) { return 0; }
int tve_utils_process_create_w(const wchar_t*, unsigned*) { return 0; }
int tve_utils_process_is_running(unsigned) { return 0; }
int tve_utils_process_close(unsigned) { return 0; }

int tve_utils_set_thread_affinity_mask(unsigned) { return 0; }
int tve_utils_set_thread_affinity_mask_v2(void*, unsigned) { return 0; }
void* tve_utils_get_thread_handle() { return nullptr; }
int tve_utils_get_thread_id(int*) { return 0; }
int tve_utils_suspend_thread(void*, unsigned*) { return 0; }
int tve_utils_resume_thread(void*, unsigned*) { return 0; }
int tve_utils_terminate_thread(void*, unsigned) { return 0; }

int tve_utils_messagebox_info(const char* text) { return text != nullptr; }
int tve_utils_messagebox_warning(const char* text) { return text != nullptr; }
int tve_utils_messagebox_error(const char* text) { return text != nullptr; }
int tve_utils_messagebox_question(const char* text, int*) { return text != nullptr; }

int tve_utils_nfd_open_dialog(const char*, const char*, char*) { return 0; }
int tve_utils_nfd_save_dialog(const char*, const char*, char*) { return 0; }
int tve_utils_nfd_pick_folder(const char*, char*) { return 0; }

int tve_utils_webcam_get_num(int, size_t*) { return 0; }
int tve_utils_webcam_create(int, int*) { return 0; }
int tve_utils_webcam_kill(int, int) { return 0; }
int tve_utils_webcam_start(int, int, int, int, int) { return 0; }
int tve_utils_webcam_stop(int, int) { return 0; }
int tve_utils_webcam_grab_frame(int, int) { return 0; }
int tve_utils_webcam_get_frame_size(int, int, int*, int*) { return 0; }
int tve_utils_webcam_get_name(int, int, char*) { return 0; }
int tve_utils_webcam_get_name_w(int, int, wchar_t*) { return 0; }
int tve_utils_webcam_update_texture(int, int, int) { return 0; }

int tve_utils_ini_file_read(const char*, const char*, const char*, const char*, char*, size_t) { return 0; }
int tve_utils_ini_file_write(const char*, const char*, const char*, const char*) { return 0; }

int tve_utils_win_registry_read_value_dword(const char*, const char*, const char*, unsigned*) { return 0; }
int tve_utils_win_registry_read_value_string(const char*, const char*, const char*, char*, size_t) { return 0; }
int tve_utils_win_registry_write_value_dword(const char*, const char*, const char*, unsigned) { return 0; }
int tve_utils_win_registry_write_value_string(const char*, const char*, const char*, const char*, size_t) { return 0; }
int tve_utils_win_registry_create_key(const char*, const char*, const char*) { return 0; }
int tve_utils_win_registry_delete_key(const char*, const char*) { return 0; }

int tve_utils_win32_audio_volume_control(const char*) { return 0; }

int tve_utils_cpu_usage_init() { return 0; }
void tve_utils_cpu_usage_cleanup() {}
void tve_utils_cpu_usage_update() {}
int tve_utils_cpu_usage_get_core_count() { return 0; }
int tve_utils_cpu_usage_get_physical_core_count() { return 0; }
float tve_utils_cpu_usage_get_core_usage(size_t) { return 0; }

void tve_utils_hash_begin() {}
void tve_utils_hash_process_v1(const void*, size_t) {}
void tve_utils_hash_process_v2(const char*) {}
size_t tve_utils_hash_end() { return 0; }
