// What a scene that switches to itself again and again leaves behind in the player. The scene's own script reads the
// player's resident anonymous memory (the heaps, without the pages of mapped files) at each switch. Without a bound on
// the malloc arenas, each thread that the GL driver starts may take an arena of its own, so the run is made both ways.

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "core/runtime/text.h"
#include "tests/support/program.h"

namespace {

constexpr int kSwitches = 1000;
/// The first few hundred switches fill the engine's bounded history of recent log lines, and touch its pages.
constexpr int kSecondHalf = kSwitches / 2;

constexpr const char* kScene = R"(<tarvon>
  <window width="320" height="240"/>
  <script run_mode="FRAME"><raw_data><![CDATA[
if switched then return end
switched = true
local status = io.open('/proc/self/status'):read('a')
local record = io.open('%s', 'a')
record:write(status:match('RssAnon:%%s*(%%d+)'), '\n')
record:close()
local switches = 0
for _ in io.lines('%s') do switches = switches + 1 end
if switches < %d then
  tv_utils.set_new_scene_data(tv_utils.get_demo_zip_filename(), -1, -1, 0, '')
else
  tv_app.stop_demo()
end
]]></raw_data></script>
</tarvon>)";

int system_status(const std::string& command) { return std::system(("exec " + command + " >/dev/null").c_str()); }

/// The resident anonymous kilobytes at each switch; empty when the player failed.
std::vector<double> play(const test::Installation& bin, const std::string& environment) {
  const std::string record = bin.path("resident.txt");
  std::remove(record.c_str());
  bin.write("demo/main.xml", tvc::utils::format(kScene, record.c_str(), record.c_str(), kSwitches));
  if (system_status(test::build_path("tools/pack") + " " + bin.path("demo") + " " + bin.path("demo.tvez")) != 0 ||
      system_status("env " + environment + " " + bin.program() + " '/demofile=\"demo.tvez\"'") != 0) {
    return {};
  }
  std::vector<double> resident;
  std::ifstream lines(record);
  for (double kilobytes = 0; lines >> kilobytes;) resident.push_back(kilobytes);
  return resident;
}

double growth_per_switch(const std::vector<double>& resident, size_t from) {
  return (resident.back() - resident[from]) / static_cast<double>(resident.size() - 1 - from);
}

}  // namespace

int main() {
  const test::Installation bin("tarvon");
  int status = 0;
  for (const auto& [arenas, environment] : {std::pair{"one malloc arena", "MALLOC_ARENA_MAX=1"},
                                            std::pair{"default malloc arenas", "-u MALLOC_ARENA_MAX"}}) {
    const std::vector<double> resident = play(bin, environment);
    if (resident.size() != kSwitches) {
      std::printf("not measured: %s (%zu switches recorded)\n", arenas, resident.size());
      status = 1;
      continue;
    }
    std::printf(
        "%-22s resident memory grew %6.2f kB a switch over %d switches, %6.2f over the last %d (%.0f to %.0f kB)\n",
        arenas, growth_per_switch(resident, 0), kSwitches, growth_per_switch(resident, kSwitches - kSecondHalf),
        kSecondHalf, resident.front(), resident.back());
  }

  // The GL library's own share, in a program that uses nothing of ours.
  FILE* bare = popen(test::build_path("bench/bare_glx_windows").c_str(), "r");
  double per_connection = 0, per_window = 0;
  const bool read = bare && std::fscanf(bare, "%lf %lf", &per_connection, &per_window) == 2;
  if (bare && pclose(bare) == 0 && read) {
    std::printf(
        "bare GLX: the system's GL library keeps %.0f bytes for each new X connection that chooses a "
        "framebuffer configuration, and %.0f for each window drawn on one connection\n",
        per_connection, per_window);
  } else {
    std::printf("not measured: bare GLX\n");
    status = 1;
  }
  return status;
}
