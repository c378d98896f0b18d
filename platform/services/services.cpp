#include "platform/services/services.h"

#include "platform/log/log.h"

namespace engine {

bool isWebLink(const std::string& url) {
    auto startsWith = [&](const char* p) { return url.rfind(p, 0) == 0; };
    if (!(startsWith("http://") || startsWith("https://"))) return false;
    for (unsigned char ch : url)
        if (ch < 0x21 || ch == 0x7f) return false;  // no blanks or control characters
    return true;
}

bool RecordingLinkOpener::open(const std::string& url) {
    if (!isWebLink(url)) {
        if (log_) log_->error("refused to open a link that is not http or https: " + url);
        return false;
    }
    opened.push_back(url);
    if (log_) log_->write("open link " + url);
    return true;
}

}  // namespace engine
