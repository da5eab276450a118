#include "cli/product.h"

#include <array>
#include <cstdio>

#include "cli/settings.h"
#include "sdk/runtime/qz.h"

namespace cli {
namespace {

using Version = std::array<int, 4>;

constexpr const char* kProductName = "Pyrotex";
constexpr const char* kMakerName = "Brantel";
constexpr const char* kNameForScores = "Pyrotex(x64)";
constexpr Version kVersion = {2, 11, 0, 4};

std::string to_text(const Version& version) {
  std::string text;
  for (const int number : version) text += (text.empty() ? "" : ".") + std::to_string(number);
  return text;
}

std::string user_agent(const std::string& name) { return name + "_" + to_text(kVersion); }

std::string score_server_page(const char* path) {
  return *kScoreHost ? std::string("http://") + kScoreHost + path : "";
}

void set_identity() {
  qz::app_set_param_1i("app_code", 10);
  qz::app_set_param_str("app_codename", kProgramName);
  qz::app_set_param_str("app_vendor", kMakerName);
  qz::app_set_param_str("app_name", kProductName);
  qz::app_set_param_str("app_subvendor", kMakerName);
  qz::app_set_param_str("app_subname", kProductName);
  qz::app_set_param_str("app_build_date", __DATE__ "@" __TIME__);
  qz::app_set_param_str("app_copyright", kCopyright);
  qz::app_set_param_str("app_url", kWebSite);
  qz::app_set_param_4i("app_version", kVersion[0], kVersion[1], kVersion[2], kVersion[3]);
  qz::app_set_param_str("app_log_file_name", "_pyrotex_log");
  qz::app_set_param_bool("app_shipment_mode", true);
  qz::app_set_param_bool("app_running_from_console", false);
}

void set_look() {
  qz::app_set_param_str("app_logo_img", "data/textures/20260406-pyrotex-logo-01.png");
  qz::app_set_param_1i("app_logo_width", 256);
  qz::app_set_param_1i("app_logo_height", 256);
  qz::app_set_param_1i("app_logo_pos_offset_x", 10);
  qz::app_set_param_1i("app_logo_pos_offset_y", 40);
  qz::app_set_param_bool("app_name_display_in_osi", false);
  qz::app_set_param_str("app_theme_font1", "data/fonts/Xolonium-Bold.ttf");
  qz::app_set_param_1f("app_theme_font1_size", 50);
  qz::app_set_param_4f("artifact_scanner_radar_color", 0.45f, 0.35f, 0.15f, 1);
}

void set_scoring() {
  qz::app_set_param_1i("benchmark_duration_ms", 60000);
  qz::app_set_param_bool("benchmark_submit_score", true);
  qz::app_set_param_str("app_scores_server_name", kScoreHost);
  qz::app_set_param_str("app_scores_url", scores_url().c_str());
  qz::app_set_param_str("app_scores_submit_url", scores_submit_url().c_str());
  qz::app_set_param_str("app_submit_score_app_name", kNameForScores);
  qz::app_set_param_str("app_submit_score_user_agent", user_agent(kNameForScores).c_str());
  qz::app_set_param_bool("app_submit_score_password_enabled", true);
  qz::app_set_param_bool("app_submit_score_user_comment_enabled", true);
}

void set_variable_load() {
  qz::demo_set_param_1f("vgl_load_mode_linear_ramp_up_duration", 0);
  qz::demo_set_param_1f("vgl_load_mode_linear_steady_down_duration", 10);
  qz::demo_set_param_1f("vgl_max_playload_counter", 100000);
}

}  // namespace

std::string scores_url() { return score_server_page("/scores/"); }
std::string scores_submit_url() { return score_server_page("/scores/s2.php"); }

void cli_set_defaults() {
  set_identity();
  set_look();
  set_scoring();
  set_variable_load();
}

void cli_print_banner() {
  qz::printfln("%s %s v%s", kMakerName, kProductName, to_text(kVersion).c_str());
  qz::println("============================================");
  qz::println(kCopyright);
  if (*kWebSite) qz::println(kWebSite);
}

void cli_print_version() { qz::println(to_text(kVersion).c_str()); }

bool cli_check_for_update(const char* host, unsigned short port) {
  constexpr unsigned long kReplyWaitMs = 500;
  constexpr int kConnectTimeoutS = 250;
  Version current = kVersion, latest = {};
  const int result = qz::check_for_new_version(host, port, "/pyrotex/v/win64.php", user_agent(kProductName).c_str(),
                                               current.data(), latest.data(), kReplyWaitMs, kConnectTimeoutS);
  if (result < 0) {
    std::fprintf(stderr, "The check for a new version failed: %s.\n",
                 *host ? "the update server gave no version" : "this build has no update server");
    return false;
  }
  if (result == 0) {
    qz::printfln("%s is up to date.", kProductName);
  } else {
    qz::printfln("*** a new version is available: v%s ***", to_text(latest).c_str());
    if (*kWebSite) qz::open_url((std::string(kWebSite) + "/pyrotex/downloads/").c_str());
  }
  qz::println();
  return true;
}

}  // namespace cli
