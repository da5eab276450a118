#pragma once

#include <cstddef>

// What scripts written for other platforms may call. None of it has an effect here: each function writes nothing and
// returns 0, unless it says otherwise.

/// Programs are not started this way here; see tve_utils_system_exe and tve_utils_open_url.
int tve_utils_open_url_w(const wchar_t* url);
int tve_utils_sys_exec(const char* first, const char* second, const char* third);
int tve_utils_sys_exec_w(const wchar_t* first, const wchar_t* second, const wchar_t* third);
int tve_utils_shell_exe(const char* first, const char* second, const char* third, int a, int b, bool c);
int tve_utils_shell_exe_w(const wchar_t* first, const wchar_t* second, const wchar_t* third, int a, int b, bool c);
int tve_utils_process_create(const char* command, unsigned* process);
int tve_utils_process_create_w(const wchar_t* command, unsigned* process);
int tve_utils_process_is_running(unsigned process);
int tve_utils_process_close(unsigned process);

/// Threads are not controlled here.
int tve_utils_set_thread_affinity_mask(unsigned mask);
int tve_utils_set_thread_affinity_mask_v2(void* thread, unsigned mask);
void* tve_utils_get_thread_handle();
int tve_utils_get_thread_id(int* id);
int tve_utils_suspend_thread(void* thread, unsigned* previous_count);
int tve_utils_resume_thread(void* thread, unsigned* previous_count);
int tve_utils_terminate_thread(void* thread, unsigned exit_code);

/// No message box is shown here. Returns 1 unless the text is null.
int tve_utils_messagebox_info(const char* text);
int tve_utils_messagebox_warning(const char* text);
int tve_utils_messagebox_error(const char* text);
int tve_utils_messagebox_question(const char* text, int* answer);

/// No file dialog is shown here.
int tve_utils_nfd_open_dialog(const char* filters, const char* default_path, char* path);
int tve_utils_nfd_save_dialog(const char* filters, const char* default_path, char* path);
int tve_utils_nfd_pick_folder(const char* default_path, char* path);

/// There are no webcams here.
int tve_utils_webcam_get_num(int window, size_t* count);
int tve_utils_webcam_create(int window, int* webcam);
int tve_utils_webcam_kill(int window, int webcam);
int tve_utils_webcam_start(int window, int webcam, int device, int width, int height);
int tve_utils_webcam_stop(int window, int webcam);
int tve_utils_webcam_grab_frame(int window, int webcam);
int tve_utils_webcam_get_frame_size(int window, int webcam, int* width, int* height);
int tve_utils_webcam_get_name(int window, int webcam, char* name);
int tve_utils_webcam_get_name_w(int window, int webcam, wchar_t* name);
int tve_utils_webcam_update_texture(int window, int webcam, int texture);

/// INI files are neither read nor written here.
int tve_utils_ini_file_read(const char* path, const char* section, const char* key, const char* fallback, char* value,
                            size_t max_length);
int tve_utils_ini_file_write(const char* path, const char* section, const char* key, const char* value);

/// There is no registry here.
int tve_utils_win_registry_read_value_dword(const char* root, const char* key, const char* name, unsigned* value);
int tve_utils_win_registry_read_value_string(const char* root, const char* key, const char* name, char* value,
                                             size_t max_length);
int tve_utils_win_registry_write_value_dword(const char* root, const char* key, const char* name, unsigned value);
int tve_utils_win_registry_write_value_string(const char* root, const char* key, const char* name, const char* value,
                                              size_t length);
int tve_utils_win_registry_create_key(const char* root, const char* key, const char* name);
int tve_utils_win_registry_delete_key(const char* root, const char* key);

/// The system's volume is not controlled here.
int tve_utils_win32_audio_volume_control(const char* command);

/// The load of the processor's cores is not measured here: there are 0 of them.
int tve_utils_cpu_usage_init();
void tve_utils_cpu_usage_cleanup();
void tve_utils_cpu_usage_update();
int tve_utils_cpu_usage_get_core_count();
int tve_utils_cpu_usage_get_physical_core_count();
float tve_utils_cpu_usage_get_core_usage(size_t core);

/// The running hash stays 0 here; use a digest.
void tve_utils_hash_begin();
void tve_utils_hash_process_v1(const void* data, size_t size);
void tve_utils_hash_process_v2(const char* text);
size_t tve_utils_hash_end();
