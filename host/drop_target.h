#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

struct _XDisplay;
union _XEvent;

namespace host {

/// The names in a "text/uri-list": decoded, and without "file://" and the host that follows it.
std::vector<std::string> host_parse_uri_list(std::string_view text);

/// Receives the files that other programs drop on a window, by versions 3 to 5 of the XDnD protocol.
class DropTarget {
 public:
  /// Announces that the window takes drops. `display` is the connection that gets its events.
  DropTarget(_XDisplay* display, unsigned long window);

  /// Takes any event of the window. Returns the names of the files when it completes a drop.
  std::vector<std::string> handle(const _XEvent& event);

 private:
  /// The atoms that the protocol speaks in; kNames holds their names.
  enum Name {
    kAware,
    kEnter,
    kLeave,
    kPosition,
    kDrop,
    kStatus,
    kFinished,
    kSelection,
    kTypeList,
    kActionCopy,
    kFileList
  };
  static constexpr const char* kNames[] = {"XdndAware",    "XdndEnter",      "XdndLeave",    "XdndPosition",
                                           "XdndDrop",     "XdndStatus",     "XdndFinished", "XdndSelection",
                                           "XdndTypeList", "XdndActionCopy", "text/uri-list"};

  /// A drag over the window.
  struct Drag {
    unsigned long source = 0;  ///< 0 while there is none
    bool accepted = false;     ///< it offers a list of files
  };

  void on_enter(const long* data);
  void on_drop(const long* data);
  std::vector<std::string> on_data(unsigned long property);
  void finish(unsigned long source, bool taken);
  void send(unsigned long source, Name message, long flags, long third, long fifth) const;
  unsigned long atom(Name name) const { return atoms_[name]; }

  _XDisplay* const display_;
  const unsigned long window_;
  std::array<unsigned long, std::size(kNames)> atoms_{};
  Drag drag_;
};

}  // namespace host
