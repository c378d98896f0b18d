#pragma once

#include <string>

#include "platform/services/services.h"

struct ifaddrs;

namespace engine {

class Log;

// Asks the machine: any interface that is up, running and not loopback, with
// an IPv4 or IPv6 address that is not link-local, counts as the local area
// network. (Link-local addresses appear on every cable that is plugged in,
// with or without a network behind it.)
class SystemNetworkCheck final : public NetworkCheck {
public:
    Reachability reachability() override;
};

// The rule above, on a list of interfaces (tests build their own).
Reachability reachabilityOf(const ifaddrs* interfaces);

// Opens web links in the desktop's browser through xdg-open, started with an
// argument list (never a shell), so nothing in the address is interpreted.
class SystemLinkOpener final : public LinkOpener {
public:
    explicit SystemLinkOpener(Log* log = nullptr, std::string program = "xdg-open") : log_(log), program_(std::move(program)) {}
    bool open(const std::string& url) override;

private:
    Log* log_;
    std::string program_;
};

}  // namespace engine
