// pyrotex, the GPU stress test. It exits with 0 unless what was asked for failed.

#include <cstdlib>
#include <string>

#include "cli/apply_options.h"
#include "cli/command_line.h"
#include "cli/demos.h"
#include "cli/product.h"
#include "cli/settings.h"
#include "core/render/shader_check/shader_check.h"
#include "core/runtime/files.h"
#include "core/runtime/process.h"
#include "core/runtime/stop_signals.h"
#include "sdk/runtime/qz.h"

namespace cli {
namespace {

/// Of a name and a file, the name decides.
void name_demo(const std::string& name, const std::string& file) {
  if (!file.empty()) qz::app_set_param_str("demo_filename", file.c_str());
  if (!name.empty()) qz::app_set_param_str("demo_name", name.c_str());
}

bool check_demo(const std::string& name, const std::string& file) {
  return name.empty() ? qz::check_file(file.c_str()) : qz::demo_check_file_validity(name.c_str());
}

/// Without a demo, only reports make a run that has done what it was asked. The file is tried first, and the name,
/// which decides, after it: the line names them in that order.
bool run_chosen_demo(const std::string& name, const std::string& file, bool reports) {
  if (check_demo(name, file)) return qz::run_demo(nullptr, nullptr);
  const std::string failure = file.empty() ? "" : tvc::utils::file_check_failure(file);
  if (!file.empty() && !name.empty()) {
    qz::errorfln("Invalid demo (%s): %s, and no demo is named %s (--demolist lists them).", file.c_str(),
                 failure.empty() ? "a file is run only without --demo" : failure.c_str(), name.c_str());
  } else if (!name.empty()) {
    qz::errorfln("Invalid demo (%s).", name.c_str());
  } else if (!file.empty()) {
    qz::errorfln("Invalid demo (%s): %s.", file.c_str(), failure.empty() ? "the file cannot be read" : failure.c_str());
  } else if (!reports) {
    qz::errorfln("No demo to run: give --demo NAME (--demolist lists them) or --demofile FILE.");
  }
  qz::println("Bye.");
  return name.empty() && file.empty() && reports;
}

/// Starting the SDK prints the reports, which is all that happens when no demo is asked for.
bool run_sdk(const CommandLine& options, int argc, char** argv) {
  cli_register_demos(options.integer("pyrotex-bkg-img-id"), options.integer("pyrotex-fur-img-id"));
  cli_name_missing_images(options.text("demo"), options.integer("pyrotex-bkg-img-id"),
                          options.integer("pyrotex-fur-img-id"));
  cli_limit_plugins_to(options.text("demo"));
  qz::app_init_params params{.argc = argc, .argv = argv, .command_line = options.joined().c_str()};
  qz::init(&params);
  name_demo(options.text("demo"), options.text("demofile"));
  // The window's display is readied while the assets are read.
  qz::prepare_display();
  qz::zip_assets_init(nullptr);
  const bool ok = run_chosen_demo(options.text("demo"), options.text("demofile"), options.asks_for_a_report());
  qz::println();
  // A run that could not record what it was asked to record has failed too.
  const bool recorded = qz::terminate();
  return ok && recorded;
}

bool run(int argc, char** argv) {
  cli_set_defaults();
  const CommandLine options({argv, argv + argc});
  cli_apply_options(options);

  if (argc <= 1) {
    cli_print_banner();
    cli_print_usage();
  } else if (options.has("h") || options.has("help")) {
    cli_print_banner();
    cli_print_help();
  } else if (options.has("v") || options.has("version")) {
    cli_print_version();
  } else {
    return options.has("check-new-version") ? cli_check_for_update(kUpdateHost) : run_sdk(options, argc, argv);
  }
  return true;
}

}  // namespace
}  // namespace cli

int main(int argc, char** argv) {
  tvc::utils::open_missing_standard_streams();
  tvc::utils::start_keeping_commands();
  tvc::start_glsl_judges();
  tvc::stop_signals::install();
  tvc::utils::end_process(cli::run(argc, argv) ? EXIT_SUCCESS : EXIT_FAILURE);
}
