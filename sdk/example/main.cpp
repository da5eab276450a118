// sdk-demo CODE [KEY=VALUE ...]
//
// The smallest host of the demo SDK: it runs any built-in demo, with any of the SDK's parameters.

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/render/shader_check/shader_check.h"
#include "core/runtime/process.h"
#include "sdk/runtime/qz.h"

namespace {

struct Demo {
  const char* code;
  int id;
  const char* title;
};

constexpr Demo kDemos[] = {
    {"gl_base", 10, "Information (GL)"},
    {"triangle-gl", 12, "Triangle (GL)"},
    {"triangle-vk", 13, "Triangle (VK)"},
    {"julia32-gl", 20, "Julia FP32"},
    {"julia64-gl", 30, "Julia FP64"},
    {"facetron-gl", 40, "Facetron (GL)"},
    {"facetron-vk", 41, "Facetron (VK)"},
    {"lumora-gl", 50, "Lumora (GL)"},
    {"gl_fractalflame", 60, "Fractal flame (GL)"},
    {"pyrotex-gl", 70, "Pyrotex (GL)"},
    {"pyrotex-vk", 71, "Pyrotex (VK)"},
    {"pyrotex-krv-gl", 72, "Pyrotex KRV (GL)"},
    {"pyrotex-krv-vk", 73, "Pyrotex KRV (VK)"},
    {"pyrotex-knot-gl", 74, "Pyrotex Knot (GL)"},
    {"pyrotex-knot-vk", 75, "Pyrotex Knot (VK)"},
};

void register_demos() {
  for (const Demo& demo : kDemos) {
    qz::demo_info info{.id = demo.id, .submit_score_allowed = true};
    std::snprintf(info.code, sizeof info.code, "%s", demo.code);
    std::snprintf(info.display_name, sizeof info.display_name, "%s", demo.title);
    std::snprintf(info.description, sizeof info.description, "%s", demo.title);
    if (std::string_view(demo.code).ends_with("-vk"))
      std::snprintf(info.renderer_type, sizeof info.renderer_type, "Vulkan");
    qz::add_demo(&info);
  }
}

void set_defaults() {
  qz::app_set_param_str("app_vendor", "Tarvon");
  qz::app_set_param_str("app_name", "SDK demo");
  qz::app_set_param_str("app_subname", "SDK demo");
  qz::app_set_param_4i("app_version", 1, 0, 0, 0);
  qz::app_set_param_str("app_log_file_name", "_sdk_demo_log");
  qz::app_set_param_str("app_logo_img", "data/textures/20260406-pyrotex-logo-01.png");
  qz::app_set_param_1i("benchmark_duration_ms", 60000);
}

template <typename Number>
bool parse(std::string_view text, Number& number) {
  const auto [end, error] = std::from_chars(text.begin(), text.end(), number);
  return error == std::errc() && end == text.end();
}

/// The look of the value says which type of parameter is meant.
bool set_parameter(const std::string& key, const std::string& value) {
  if (value == "true" || value == "false") {
    const bool always_answers_zero = key == "stealth_mode" || key == "enable_traces" || key == "enable_logfile";
    return qz::app_set_param_bool(key.c_str(), value == "true") || always_answers_zero;
  }
  if (int whole = 0; parse(value, whole)) return qz::app_set_param_1i(key.c_str(), whole);
  if (float decimal = 0; parse(value, decimal)) return qz::app_set_param_1f(key.c_str(), decimal);
  return qz::app_set_param_str(key.c_str(), value.c_str());
}

void apply_argument(const std::string& argument) {
  const size_t equals = argument.find('=');
  if (equals == argument.npos || !set_parameter(argument.substr(0, equals), argument.substr(equals + 1))) {
    qz::errorfln("%s is ignored: no parameter of that name takes such a value.", argument.c_str());
  }
}

void print_usage() {
  qz::println("Usage: sdk-demo CODE [KEY=VALUE ...]");
  qz::println("A value is true, false, a whole number, a decimal or a text. The codes are:");
  for (const Demo& demo : kDemos) qz::printfln("  %-16s %s", demo.code, demo.title);
}

bool run(const char* code) {
  if (!qz::app_set_param_str("demo_name", code)) {
    qz::errorfln("Invalid demo (%s).", code);
    return false;
  }
  qz::init(nullptr);
  qz::prepare_display();
  qz::zip_assets_init(nullptr);
  qz::data_dylib_init((qz::get_app_dir() + std::string("dylibs/libsdk_demo_data.so")).c_str());
  const bool ran = qz::run_demo(nullptr, nullptr);
  qz::data_dylib_free();
  const bool recorded = qz::terminate();
  return ran && recorded;
}

}  // namespace

int main(int argc, char** argv) {
  tvc::utils::open_missing_standard_streams();
  tvc::start_glsl_judges();
  if (argc < 2 || std::string_view(argv[1]) == "--help") {
    print_usage();
    return EXIT_SUCCESS;
  }
  set_defaults();
  register_demos();
  for (int i = 2; i < argc; ++i) apply_argument(argv[i]);
  return run(argv[1]) ? EXIT_SUCCESS : EXIT_FAILURE;
}
