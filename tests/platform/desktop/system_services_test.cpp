/*
 * Checks how the desktop services judge the network and hand links to an opener program. The
 * network half chains interface entries in memory and passes the head to reachabilityOf, so the
 * verdicts do not depend on the machine; one more test asks the real one. The link half writes a
 * shell script that records its arguments in a file, gives its path to SystemLinkOpener, then
 * reads that file and the log. The script may finish after open returns, so the tests poll or
 * pause before looking.
 */
#include "platform/desktop/system_services.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/log/log.h"
#include "tests/support/files.h"

namespace fs = std::filesystem;
using engine::Reachability;

namespace {

// One fake interface: a name, flags and an address, chained like getifaddrs' list.
struct FakeInterface {
    ifaddrs entry{};
    sockaddr_storage addr{};
};

// Owns the interfaces. Each sits in its own heap block, so ifa_next and ifa_addr stay valid when
// the vector grows or the list is moved into a Case.
struct FakeList {
    std::vector<std::unique_ptr<FakeInterface>> items;
    // Appends at the tail. The name is borrowed, so pass a literal; address is read only for the
    // two IP families. The result is an lvalue, so callers wrap the chain in std::move: the
    // unique_ptrs rule out a copy.
    FakeList& add(const char* name, unsigned flags, int family, const char* address) {
        auto f = std::make_unique<FakeInterface>();
        f->entry.ifa_name = const_cast<char*>(name);
        f->entry.ifa_flags = flags;
        if (family == AF_INET) {
            auto* a = reinterpret_cast<sockaddr_in*>(&f->addr);
            a->sin_family = AF_INET;
            inet_pton(AF_INET, address, &a->sin_addr);
        } else if (family == AF_INET6) {
            auto* a = reinterpret_cast<sockaddr_in6*>(&f->addr);
            a->sin6_family = AF_INET6;
            inet_pton(AF_INET6, address, &a->sin6_addr);
        } else {
            f->addr.ss_family = sa_family_t(family);
        }
        f->entry.ifa_addr = reinterpret_cast<sockaddr*>(&f->addr);
        if (!items.empty()) items.back()->entry.ifa_next = &f->entry;
        items.push_back(std::move(f));
        return *this;
    }
    const ifaddrs* head() const { return items.empty() ? nullptr : &items.front()->entry; }
};

// Both flags are needed to count as live; the "interface down" case sets IFF_UP alone and expects
// NotReachable.
constexpr unsigned kUp = IFF_UP | IFF_RUNNING;

TEST(NetworkCheck, CountsOnlyLiveNonLoopbackInterfacesWithARoutableAddress) {
    struct Case {
        const char* name;
        FakeList list;
        Reachability want;
    };
    // Filled by push_back because an initialiser list would copy its elements, and a Case can only
    // be moved.
    std::vector<Case> cases;
    cases.push_back({"no interfaces", FakeList{}, Reachability::NotReachable});
    cases.push_back(
        {"loopback only",
         std::move(FakeList{}.add("lo", kUp | IFF_LOOPBACK, AF_INET, "127.0.0.1").add("lo", kUp | IFF_LOOPBACK, AF_INET6, "::1")),
         Reachability::NotReachable});
    cases.push_back({"cable with IPv4",
                     std::move(FakeList{}.add("lo", kUp | IFF_LOOPBACK, AF_INET, "127.0.0.1").add("eth0", kUp, AF_INET, "192.168.1.20")),
                     Reachability::ViaLocalArea});
    cases.push_back({"IPv6 only", std::move(FakeList{}.add("wlan0", kUp, AF_INET6, "2001:db8::5")), Reachability::ViaLocalArea});
    cases.push_back({"interface down", std::move(FakeList{}.add("eth0", IFF_UP, AF_INET, "10.0.0.2")), Reachability::NotReachable});
    cases.push_back({"link-local addresses only",
                     std::move(FakeList{}.add("eth0", kUp, AF_INET6, "fe80::1").add("eth0", kUp, AF_INET, "169.254.3.4")),
                     Reachability::NotReachable});
    cases.push_back(
        {"no address, only the link layer", std::move(FakeList{}.add("eth0", kUp, AF_PACKET, nullptr)), Reachability::NotReachable});
    for (const Case& c : cases) EXPECT_EQ(engine::reachabilityOf(c.list.head()), c.want) << c.name;
}

TEST(NetworkCheck, AsksTheMachineWithoutFailing) {
    engine::SystemNetworkCheck check;
    Reachability r = check.reachability();
    EXPECT_TRUE(r == Reachability::NotReachable || r == Reachability::ViaLocalArea);
}

class LinkOpenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("links-test-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        out = dir / "argv.txt";
        program = dir / "fake-open";
        // The script writes to a .tmp name and renames it last, so once argv.txt exists it is
        // complete.
        std::ofstream s(program);
        // Writes each argument on its own line, as the browser opener would receive them.
        s << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << out.string() << ".tmp'\nmv '" << out.string() << ".tmp' '"
          << out.string() << "'\n";
        // Closing flushes the script, and Linux refuses to execute a file still open for writing.
        s.close();
        fs::permissions(program, fs::perms::owner_all);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Polls up to 500 times, 10 ms apart, so it gives up after about five seconds and reads
    // regardless.
    std::string waitForOutput() {
        for (int i = 0; i < 500 && !fs::exists(out); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return testing_support::readWhole(out);
    }

    fs::path dir, out, program;
    engine::Log log;
};

// Characters a shell would act on arrive as one plain argument.
TEST_F(LinkOpenerTest, PassesTheAddressAsOneArgumentWithoutAShell) {
    engine::SystemLinkOpener opener(&log, program.string());
    const std::string url = "https://example.com/a;touch${IFS}pwned&b=$(id)|`x`";
    ASSERT_TRUE(opener.open(url));
    // The script ends each argument with a newline, so exactly one line proves the URL arrived
    // unsplit.
    EXPECT_EQ(waitForOutput(), url + "\n");
    EXPECT_FALSE(fs::exists(dir / "pwned"));
    ASSERT_FALSE(log.recent().empty());
    EXPECT_EQ(log.recent().back().text, "open link " + url);
}

TEST_F(LinkOpenerTest, RefusesAnythingButWebLinks) {
    engine::SystemLinkOpener opener(&log, program.string());
    for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "-oProxyCommand=x", "https://with a blank", "", "ftp://host/"}) {
        EXPECT_FALSE(opener.open(url)) << url;
    }
    // With no output to wait for, this gives a wrongly started script time to leave its file.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(fs::exists(out));
}

TEST_F(LinkOpenerTest, AMissingOpenerIsAnErrorNotACrash) {
    engine::SystemLinkOpener opener(&log, (dir / "no-such-program").string());
    EXPECT_FALSE(opener.open("https://example.com/"));
    ASSERT_FALSE(log.recent().empty());
    EXPECT_EQ(log.recent().back().level, engine::LogEntry::Level::Error);
}

}  // namespace
