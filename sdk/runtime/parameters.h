#pragma once

// The setters of the parameter table. Keys are matched exactly. The result is 0 for an unknown key and for a
// refused value; nothing is printed.

int qz_app_set_param_bool(const char* key, bool value);
int qz_app_set_param_1i(const char* key, int value);
int qz_app_set_param_4i(const char* key, int a, int b, int c, int d);
int qz_app_set_param_1f(const char* key, float value);
int qz_app_set_param_4f(const char* key, float x, float y, float z, float w);
int qz_app_set_param_str(const char* key, const char* value);
