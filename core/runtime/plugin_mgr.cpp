#include "core/runtime/plugin_mgr.h"

#include <algorithm>
#include <list>
#include <mutex>

#include "core/runtime/dynamic_library.h"
#include "core/runtime/files.h"
#include "core/runtime/log.h"

namespace tvc {
namespace {

constexpr int kLoadFailed = -1;

struct Entry {
  DynamicLibrary library;  // First, so that it outlives the plug-in that it made.
  std::unique_ptr<Plugin, void (*)(Plugin*)> plugin;
};

/// Callers try one folder after another for plug-ins that are optional, so a missing file is no news.
void log_open_failure(const char* file, const DynamicLibrary& library) {
  Log* log = LogMgr::get()->get_default_log();
  const LogLevel level = utils::file_check(file) ? LogLevel::kError : LogLevel::kDebug;
  log->tracef(level, "[Plugin manager] unable to load plugin: %s", file);
  log->tracef(level, "[Plugin manager] dlerror: %s", library.error().c_str());
}

std::optional<Entry> create_from_file(const char* file) {
  tracef_debug("[Plugin manager] dlopen(%s)", file);
  DynamicLibrary library(file);
  if (!library) {
    log_open_failure(file, library);
    return std::nullopt;
  }

  decltype(&tvc_plugin_create) create = nullptr;
  decltype(&tvc_plugin_destroy) destroy = nullptr;
  if (!library.resolve("tvc_plugin_create", create) || !library.resolve("tvc_plugin_destroy", destroy)) {
    tracef_error("[Plugin manager] %s does not export tvc_plugin_create and tvc_plugin_destroy", file);
    return std::nullopt;
  }
  Plugin* plugin = create();
  if (!plugin) {
    tracef_error("[Plugin manager] %s did not create its plugin", file);
    return std::nullopt;
  }
  return Entry{std::move(library), {plugin, destroy}};
}

}  // namespace

// No plug-in's code runs under the mutex: a plug-in may load and unload others.
struct PluginMgr::Data {
  void insert(Entry entry) {
    const std::lock_guard lock(mutex);
    entry.plugin->add_ref();
    if (position_of(entry.plugin.get()) == entries.end()) entries.push_back(std::move(entry));
  }

  std::list<Entry>::iterator position_of(const Plugin* plugin) {
    return std::ranges::find(entries, plugin, [](const Entry& entry) { return entry.plugin.get(); });
  }

  template <typename Test>
  Plugin* find(Test test) {
    const std::lock_guard lock(mutex);
    for (const Entry& entry : entries) {
      if (test(*entry.plugin)) return entry.plugin.get();
    }
    return nullptr;
  }

  std::recursive_mutex mutex;
  std::list<Entry> entries;
};

PluginMgr::PluginMgr() : data_(std::make_unique<Data>()) {}
PluginMgr::~PluginMgr() = default;

PluginMgr* PluginMgr::get() {
  // Never destroyed: plug-ins that are still loaded when the process ends may have threads running.
  static PluginMgr* const instance = new PluginMgr;
  return instance;
}

std::string PluginMgr::file_name_of(std::string_view plugin_name) { return std::string(plugin_name) + "_x64.so"; }

int PluginMgr::load_plugin(const char* file, bool force_new) {
  if (utils::is_empty(file)) return kLoadFailed;
  if (!force_new) {
    const std::lock_guard lock(data_->mutex);
    if (Plugin* loaded = data_->find([&](const Plugin& plugin) { return plugin.get_file_name() == file; })) {
      loaded->add_ref();
      return loaded->get_id();
    }
  }

  std::optional<Entry> entry = create_from_file(file);
  if (!entry) return kLoadFailed;
  entry->plugin->file_name_ = file;
  const int id = entry->plugin->get_id();
  data_->insert(std::move(*entry));
  return id;
}

int PluginMgr::insert_plugin(Plugin* plugin) {
  if (!plugin) return 0;
  data_->insert({.plugin = {plugin, [](Plugin*) {}}});
  return 1;
}

int PluginMgr::insert_plugin(std::unique_ptr<Plugin> plugin) {
  if (!plugin) return 0;
  data_->insert({.plugin = {plugin.release(), [](Plugin* owned) { delete owned; }}});
  return 1;
}

int PluginMgr::unload_plugin(Plugin* plugin) { return unlist(plugin, true); }

int PluginMgr::discard_plugin(Plugin* plugin) { return unlist(plugin, false); }

int PluginMgr::unlist(Plugin* plugin, bool stop) {
  std::list<Entry> unlisted;
  {
    const std::lock_guard lock(data_->mutex);
    const auto position = data_->position_of(plugin);
    if (position == data_->entries.end()) return 0;
    if (const int references = plugin->dec_ref()) {
      tracef_debug("[Plugin manager] plugin %s is still referenced (%d)", plugin->get_name(), references);
      return 1;
    }
    unlisted.splice(unlisted.end(), data_->entries, position);
  }
  if (stop) {
    plugin->stop();
    plugin->terminate();
  }
  tracef_debug("[Plugin manager] plugin %s unloaded", plugin->get_name());
  return 1;
}

int PluginMgr::unload_plugin(int id) { return unload_plugin(get_plugin(id)); }

int PluginMgr::get_num_plugins() const { return static_cast<int>(get_plugins().size()); }

Plugin* PluginMgr::get_plugin(int id) const {
  return data_->find([&](const Plugin& plugin) { return plugin.get_id() == id; });
}

Plugin* PluginMgr::get_plugin_by_index(int index) const {
  int position = 0;
  return data_->find([&](const Plugin&) { return position++ == index; });
}

Plugin* PluginMgr::find_plugin(PLUGIN_TYPE type, std::string_view name) const {
  return data_->find([&](const Plugin& plugin) { return plugin.get_type() == type && plugin.get_name() == name; });
}

std::vector<Plugin*> PluginMgr::get_plugins() const {
  const std::lock_guard lock(data_->mutex);
  std::vector<Plugin*> plugins;
  for (const Entry& entry : data_->entries) plugins.push_back(entry.plugin.get());
  return plugins;
}

std::vector<Plugin*> PluginMgr::get_plugins(PLUGIN_TYPE type) const {
  const std::lock_guard lock(data_->mutex);
  std::vector<Plugin*> plugins = get_plugins();
  std::erase_if(plugins, [&](const Plugin* plugin) { return plugin->get_type() != type; });
  return plugins;
}

}  // namespace tvc
