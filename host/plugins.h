#pragma once

// Tells the engine where the optional plug-ins are. It knows their files, and loads each when a demo first needs it.

#include "engine/core/app_engine.h"
#include "host/settings.h"

namespace host {

/// The file that holds the plug-in with this base name.
std::string host_make_plugin_filename(const std::string& base_name);

void host_set_plugin_search_path(tve::AppEngine& engine);
void host_set_python_paths(tve::AppEngine& engine, const HostSettings& settings);

}  // namespace host
