#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

// The whole GamePlay scene, as the game ships it: a free-mode customer walks
// in and presents a body part at 47 s; the script checks the chain's log in order.
TEST(WalkInScenario, FreeModeCustomerReachesTheBodyPartAt47Seconds) {
    const std::filesystem::path save =
        std::filesystem::temp_directory_path() / ("walkin-" + std::to_string(::getpid()));
    const std::string cmd = std::string("'") + TATTOO_BINARY + "' --headless --scene GamePlay --script '" + TATTOO_SOURCE_DIR +
                            "/tests/scenarios/walkin.script' --save-dir '" + save.string() + "' 2>&1";
    FILE* pipe = ::popen(cmd.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    std::array<char, 4096> buf;
    while (size_t n = std::fread(buf.data(), 1, buf.size(), pipe)) out.append(buf.data(), n);
    const int status = ::pclose(pipe);
    std::filesystem::remove_all(save);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << out;
    EXPECT_NE(out.find("33.000\t33.000\tConversation Ended\n"), std::string::npos) << out;
}

}  // namespace
