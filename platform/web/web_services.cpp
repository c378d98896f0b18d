// The machine's services, where the machine is the browser: in the web build
// this file takes the place of platform/services/system_services.cpp.
#include "platform/log/log.h"
#include "platform/services/system_services.h"
#include "platform/web/web_js.h"

namespace engine {

// The browser knows whether the device is on a network (navigator.onLine), not how.
Reachability SystemNetworkCheck::reachability() { return web_online() ? Reachability::ViaLocalArea : Reachability::NotReachable; }

// A new tab, with no way back to the game's page (noopener).
bool SystemLinkOpener::open(const std::string& url) {
    if (!isWebLink(url)) {
        if (log_) log_->error("refused to open a link that is not http or https: " + url);
        return false;
    }
    if (!web_open_link(url.c_str())) {
        if (log_) log_->error("could not open " + url + ": the browser refused a new tab (a pop-up blocker?)");
        return false;
    }
    if (log_) log_->write("open link " + url);
    return true;
}

}  // namespace engine
