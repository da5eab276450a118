#pragma once

// Asking a web server, over plain HTTP, whether a newer version exists. The server's reply holds its version as
// "[major.minor.patch.build]"; both version arrays have these four numbers.

/// Answers 1 when the server's version is newer than `current_version`, 0 when it is not, and -1 when no version was
/// received. An empty host is not contacted. With `post` and a form-encoded `body` the request is a POST.
/// A request head beyond 1023 bytes, or with a control character in one of its texts, is not sent.
/// `timeout_s` bounds the connecting, and together with `wait_ms` the wait for the reply.
int tve_utils_check_for_new_version_func_v3(const char* host, unsigned short port, const char* path,
                                            const char* user_agent, bool post, const char* body,
                                            const int* current_version, int* server_version, unsigned long wait_ms,
                                            int timeout_s, bool unused);

/// The same with a GET request.
int tve_utils_check_for_new_version_func_v2(const char* host, unsigned short port, const char* path,
                                            const char* user_agent, const int* current_version, int* server_version,
                                            unsigned long wait_ms, int timeout_s, bool unused);
int tve_utils_check_for_new_version_func(const char* host, unsigned short port, const char* path,
                                         const char* user_agent, const int* current_version, int* server_version,
                                         unsigned long wait_ms, int timeout_s);

/// Asks the project's update server about the running application. -1 when the build names no such server.
int tve_utils_check_tarvon_version(int page, int* server_version);
