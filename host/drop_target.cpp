#include "host/drop_target.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <charconv>
#include <cstring>

#include "core/runtime/log.h"
#include "core/runtime/x11.h"

namespace host {
namespace {

constexpr long kOldestVersion = 3;
constexpr long kVersion = 5;
constexpr int kVersionShift = 24;
constexpr long kHasTypeList = 1;

/// The items of a property: bytes, or for `long` 32-bit values. Empty when it is missing or of the other kind.
template <typename Item>
std::vector<Item> host_get_window_property(Display* display, Window window, Atom property) {
  const tvc::x11::WindowProperty read = tvc::x11::read_property(display, window, property, false);
  if (read.format != (sizeof(Item) == 1 ? 8 : 32)) return {};
  std::vector<Item> items(read.bytes.size() / sizeof(Item));
  std::memcpy(items.data(), read.bytes.data(), items.size() * sizeof(Item));
  return items;
}

std::string percent_decoded(std::string_view text) {
  std::string decoded;
  while (!text.empty()) {
    unsigned char byte = 0;
    const char* start = text.data();
    const bool escaped =
        text.size() >= 3 && text[0] == '%' && std::from_chars(start + 1, start + 3, byte, 16).ptr == start + 3;
    decoded += escaped ? static_cast<char>(byte) : text[0];
    text.remove_prefix(escaped ? 3 : 1);
  }
  return decoded;
}

}  // namespace

std::vector<std::string> host_parse_uri_list(std::string_view text) {
  constexpr std::string_view kScheme = "file://";
  std::vector<std::string> names;
  text = text.substr(0, text.find('\0'));
  while (!text.empty()) {
    std::string_view line = text.substr(0, text.find_first_of("\r\n"));
    text.remove_prefix(std::min(line.size() + 1, text.size()));
    if (line.empty() || line.starts_with('#')) continue;
    if (line.starts_with(kScheme)) line.remove_prefix(std::min(line.find('/', kScheme.size()), line.size()));
    names.push_back(percent_decoded(line));
  }
  return names;
}

DropTarget::DropTarget(Display* display, Window window) : display_(display), window_(window) {
  // One round trip for all: asked for one by one, the first event would wait for several.
  tvc::x11::atoms(display_, kNames, atoms_);
  XChangeProperty(display_, window_, atom(kAware), XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&kVersion), 1);
  XFlush(display_);
}

std::vector<std::string> DropTarget::handle(const XEvent& event) {
  if (event.type == SelectionNotify && event.xselection.selection == atom(kSelection) && drag_.accepted) {
    return on_data(event.xselection.property);
  }
  if (event.type != ClientMessage) return {};

  const Atom message = event.xclient.message_type;
  const long* data = event.xclient.data.l;
  const bool from_source = drag_.source && static_cast<Window>(data[0]) == drag_.source;
  if (message == atom(kEnter)) {
    if (!drag_.source) on_enter(data);
  } else if (message == atom(kLeave)) {
    if (from_source) drag_ = {};
  } else if (message == atom(kPosition)) {
    if (from_source) send(drag_.source, kStatus, drag_.accepted, 0, drag_.accepted ? atom(kActionCopy) : None);
  } else if (message == atom(kDrop)) {
    if (from_source || !drag_.accepted) on_drop(data);
  }
  return {};
}

void DropTarget::on_enter(const long* data) {
  const long version = data[1] >> kVersionShift;
  if (version < kOldestVersion || version > kVersion) {
    tvc::tracef("XdndEnter - INVALID DND VERSION.");
    return;
  }
  drag_.source = data[0];
  const std::vector<long> types = data[1] & kHasTypeList
                                      ? host_get_window_property<long>(display_, drag_.source, atom(kTypeList))
                                      : std::vector<long>{data[2], data[3], data[4]};
  drag_.accepted = std::ranges::count(types, static_cast<long>(atom(kFileList))) > 0;
}

void DropTarget::on_drop(const long* data) {
  if (!drag_.accepted) return finish(data[0], false);
  XConvertSelection(display_, atom(kSelection), atom(kFileList), atom(kSelection), window_, data[2]);
  XFlush(display_);
}

/// The property is None when the source could not give its files.
std::vector<std::string> DropTarget::on_data(Atom property) {
  std::vector<char> list;
  if (property != None) list = host_get_window_property<char>(display_, window_, property);
  finish(drag_.source, !list.empty());
  return host_parse_uri_list({list.data(), list.size()});
}

void DropTarget::finish(Window source, bool taken) {
  send(source, kFinished, taken, taken ? atom(kActionCopy) : None, 0);
  drag_ = {};
}

void DropTarget::send(Window source, Name message, long flags, long third, long fifth) const {
  XEvent event{.xclient = {.type = ClientMessage,
                           .display = display_,
                           .window = source,
                           .message_type = atom(message),
                           .format = 32,
                           .data = {.l = {static_cast<long>(window_), flags, third, 0, fifth}}}};
  XSendEvent(display_, source, False, NoEventMask, &event);
  XFlush(display_);
}

}  // namespace host
