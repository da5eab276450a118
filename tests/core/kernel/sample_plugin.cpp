// A plug-in file that reports its life in the log.

#include "core/runtime/plugin.h"

namespace {

/// Starts again whenever the file is opened anew.
int instances_made = 0;

class SamplePlugin : public tvc::Plugin {
 public:
  SamplePlugin() {
    set_identity(tvc::PLUGIN_TYPE_OTHER, "Sample", "A sample.", {1, 2, 3});
    tracef("instance %d made", ++instances_made);
  }
  ~SamplePlugin() override { tracef("destroyed %s", is_started() || is_initialized() ? "while running" : "at rest"); }
};

}  // namespace

tvc::Plugin* tvc_plugin_create() { return new SamplePlugin; }
void tvc_plugin_destroy(tvc::Plugin* plugin) { delete plugin; }
