/*
 * Checks that a link is a plain web address before recording it as opened, and clips a reported
 * safe area to the screen.
 */
#include "platform/services/services.h"

#include <algorithm>

#include "platform/log/log.h"

namespace engine {

bool isWebLink(const std::string& url) {
    auto startsWith = [&](const char* p) { return url.rfind(p, 0) == 0; };
    if (!(startsWith("http://") || startsWith("https://"))) return false;
    // Read as unsigned, so that UTF-8 bytes above 0x7f do not turn negative and get refused as
    // control characters.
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

namespace engine {

Rect safeAreaOf(const ScreenInfo& info) {
    const float w = float(std::max(info.width, 0)), h = float(std::max(info.height, 0));
    const Rect& s = info.safeArea;
    if (!(s.width > 0 && s.height > 0)) return {0, 0, w, h};
    // On a 1000 wide screen, x = -20 with width 500 gives x0 = 0 and x1 = 480, so the width
    // becomes 480.
    float x0 = std::max(s.x, 0.0f), y0 = std::max(s.y, 0.0f);
    float x1 = std::min(s.x + s.width, w), y1 = std::min(s.y + s.height, h);
    if (!(x1 > x0 && y1 > y0)) return {0, 0, w, h};
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace engine
