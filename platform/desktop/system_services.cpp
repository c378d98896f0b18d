/*
 * Answers whether the machine has a usable network and hands web links to the desktop's opener
 * program. The network check takes a fresh interface list from the system for each question and
 * stops at the first entry that qualifies. The link opener spawns a child process and returns
 * without waiting for it, leaving a detached thread to collect its exit.
 */
#include "platform/desktop/system_services.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "platform/log/log.h"

extern char** environ;

namespace engine {

namespace {

bool usableAddress(const sockaddr* a) {
    if (!a) return false;
    if (a->sa_family == AF_INET) {
        uint32_t ip = ntohl(reinterpret_cast<const sockaddr_in*>(a)->sin_addr.s_addr);
        return (ip >> 16) != 0xA9FE && ip != 0;  // 169.254.0.0/16 is link-local
    }
    if (a->sa_family == AF_INET6) {
        const in6_addr& ip = reinterpret_cast<const sockaddr_in6*>(a)->sin6_addr;
        return !IN6_IS_ADDR_LINKLOCAL(&ip) && !IN6_IS_ADDR_LOOPBACK(&ip) && !IN6_IS_ADDR_UNSPECIFIED(&ip);
    }
    return false;
}

}  // namespace

Reachability reachabilityOf(const ifaddrs* list) {
    for (const ifaddrs* i = list; i; i = i->ifa_next) {
        unsigned flags = i->ifa_flags;
        if ((flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK) && usableAddress(i->ifa_addr))
            return Reachability::ViaLocalArea;
    }
    return Reachability::NotReachable;
}

Reachability SystemNetworkCheck::reachability() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return Reachability::NotReachable;
    Reachability r = reachabilityOf(list);
    freeifaddrs(list);
    return r;
}

bool SystemLinkOpener::open(const std::string& url) {
    if (!isWebLink(url)) {
        if (log_) log_->error("refused to open a link that is not http or https: " + url);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The browser's chatter does not belong in the game's output.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    std::string program = program_;
    std::string arg = url;
    // The spawn call wants mutable strings and a list closed by null, hence the copies.
    char* argv[] = {program.data(), arg.data(), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns its error number, so errno is not consulted.
    if (rc != 0) {
        if (log_) log_->error("could not open " + url + ": " + program_ + ": " + std::strerror(rc));
        return false;
    }
    // Reap the opener when it ends, so no zombie is left behind.
    std::thread([pid] {
        // The thread outlives this call, so it holds its own copy of pid; a wait broken by a
        // signal is repeated.
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    if (log_) log_->write("open link " + url);
    return true;
}

}  // namespace engine
