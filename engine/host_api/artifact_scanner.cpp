#include "engine/host_api/artifact_scanner.h"

#include <atomic>

#include "core/interfaces/artifact_scanner.h"
#include "core/render/renderer.h"
#include "engine/host_api/bridge.h"

using namespace tve;

namespace {

using Scanner = ArtifactScannerInterface;
using LoadedScanner = Bridge<Scanner, PluginKind::kArtifactScanner, Access::kIfLoaded>;
using NewScanner = Bridge<Scanner, PluginKind::kArtifactScanner, Access::kLoad>;

/// Of the render target that the scanner points at, which a script may kill; 0 for the window.
std::atomic<int> target_id = 0;

/// `action(Scanner&, tvc::Renderer&)`.
template <typename Action>
int with_scanner(int window, int id, Action action) {
  Scanner* scanner = LoadedScanner::get();
  return scanner && scanner->get_id() == id &&
         with_renderer(window, [&](tvc::Renderer& renderer) { action(*scanner, renderer); });
}

void point_at(Scanner& scanner, tvc::GpuRenderTarget* target) {
  target_id = target ? target->getid() : 0;
  scanner.set_render_target(target);
}

int scan(int window, int id, int (Scanner::*run)(tvc::Renderer*, bool), int half_scan, int* artifacts) {
  return with_scanner(window, id, [&](Scanner& scanner, tvc::Renderer& renderer) {
    if (target_id != 0 && !renderer.gpu_render_target_get(target_id)) point_at(scanner, nullptr);
    (scanner.*run)(&renderer, half_scan != 0);
    put(artifacts, scanner.get_number_of_artifacts());
  });
}

}  // namespace

tvc::Plugin* tve_as_get_plugin() { return NewScanner::plugin(); }

int tve_as_create(int, int* scanner) { return put_id(scanner, NewScanner::get()); }

int tve_as_set_render_target(int window, int scanner, unsigned render_target) {
  return with_scanner(window, scanner, [&](Scanner& found, tvc::Renderer& renderer) {
    point_at(found, renderer.gpu_render_target_get(static_cast<int>(render_target)));
  });
}

int tve_as_scan(int window, int scanner, int half_scan, int* artifacts) {
  return scan(window, scanner, &Scanner::run, half_scan, artifacts);
}

int tve_as_scan_threaded(int window, int scanner, int half_scan, int* artifacts) {
  return scan(window, scanner, &Scanner::run_threaded, half_scan, artifacts);
}

int tve_as_reset(int window, int scanner) {
  return with_scanner(window, scanner, [](Scanner& found, tvc::Renderer&) { found.reset_artifacts_counters(); });
}

int tve_as_cleanup(int window, int scanner) {
  return with_scanner(window, scanner, [](Scanner& found, tvc::Renderer& renderer) { found.cleanup(&renderer); });
}
