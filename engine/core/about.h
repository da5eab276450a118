#pragma once

// What the programs say about who made them. The addresses are build settings; where one is empty, the line that
// would show it is left out.

namespace tve::about {

inline constexpr const char* kCopyrightNotice =
    "Copyright (C) The Tarvon Project.\n"
    "This software is provided as it is, without any express or implied warranty.\n"
    "Its authors are not liable for any damage that arises from its use.";

/// The project's home page and its download page.
extern const char* const kHomeUrl;
extern const char* const kDownloadUrl;
/// The invitation to its chat server.
extern const char* const kChatUrl;
/// The name of the web server that knows the newest version.
extern const char* const kUpdateHost;

}  // namespace tve::about
