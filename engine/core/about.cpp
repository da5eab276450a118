#include "engine/core/about.h"

namespace tve::about {

const char* const kHomeUrl = TARVON_HOME_URL;
const char* const kDownloadUrl = TARVON_DOWNLOAD_URL;
const char* const kChatUrl = TARVON_CHAT_URL;
const char* const kUpdateHost = TARVON_UPDATE_HOST;

}  // namespace tve::about
