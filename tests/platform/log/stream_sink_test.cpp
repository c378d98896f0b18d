#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <thread>

#include "platform/core/engine.h"
#include "platform/log/log.h"

namespace {

// Both streams of the sink write into one pipe, as stdout and stderr do on a terminal.
struct SharedPipe {
    int fds[2] = {-1, -1};
    std::FILE* info = nullptr;
    std::FILE* errors = nullptr;
    SharedPipe() {
        EXPECT_EQ(::pipe(fds), 0);
        ::fcntl(fds[0], F_SETFL, O_NONBLOCK);
        info = ::fdopen(::dup(fds[1]), "w");
        errors = ::fdopen(::dup(fds[1]), "w");
    }
    ~SharedPipe() {
        std::fclose(info);
        std::fclose(errors);
        ::close(fds[0]);
        ::close(fds[1]);
    }
    // The texts of the lines that reached the pipe so far, clocks cut off.
    std::string arrived() {
        std::string all;
        char buf[4096];
        for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) all.append(buf, size_t(n));
        std::string texts;
        for (size_t at = 0; at < all.size();) {
            size_t end = all.find('\n', at);
            std::string line = all.substr(at, end - at);
            texts += line.substr(line.rfind('\t') + 1) + "|";
            at = end + 1;
        }
        return texts;
    }
};

TEST(StreamLogSink, InfoLinesReachTheStreamSoonAndErrorsKeepTheirPlace) {
    SharedPipe pipe;
    engine::Engine e;
    e.log().addSink(std::make_shared<engine::StreamLogSink>(pipe.info, pipe.errors));
    e.log().write("the door opens");
    e.log().write("a customer walks in");
    e.log().error("error text");
    e.log().write("she sits down");
    EXPECT_EQ(pipe.arrived(), "the door opens|a customer walks in|error: error text|")
        << "an error is written at once, after the lines before it";
    // A game played in real time: the next frame to end hands them on.
    std::this_thread::sleep_for(engine::StreamLogSink::kFlushEvery + std::chrono::milliseconds(5));
    e.frame(1.0 / 60);
    EXPECT_EQ(pipe.arrived(), "she sits down|");
    e.log().write("the needle buzzes");
    e.log().flush();
    EXPECT_EQ(pipe.arrived(), "the needle buzzes|") << "flush() hands them on at once";
}

}  // namespace
