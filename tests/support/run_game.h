#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/files.h"

extern char** environ;

namespace testing_support {

struct GameRun {
    int code = -1;  // exit code; 128 + signal when killed; -1 when it could not start
    std::string out, err;
};

// Starts the game's executable as a player or CI would (no shell in between),
// its standard output and error going to the files named; its pid, or 0 when
// it could not start. A launcher ("xvfb-run", "-a") goes in front of it,
// looked up on PATH; `binary` is another copy of the executable.
inline pid_t startGame(std::vector<std::string> args, const std::filesystem::path& outFile, const std::filesystem::path& errFile,
                       std::vector<std::string> launcher = {}, const std::string& binary = TATTOO_BINARY) {
    args.insert(args.begin(), binary);
    args.insert(args.begin(), launcher.begin(), launcher.end());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t io;
    posix_spawn_file_actions_init(&io);
    posix_spawn_file_actions_addopen(&io, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&io, STDOUT_FILENO, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&io, STDERR_FILENO, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, argv[0], &io, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&io);
    return rc == 0 ? pid : 0;
}

// Runs the game to its end (see startGame), with standard output and error
// captured through files in `dir`.
inline GameRun runGame(std::vector<std::string> args, const std::filesystem::path& dir, std::vector<std::string> launcher = {},
                       const std::string& binary = TATTOO_BINARY) {
    const std::filesystem::path outFile = dir / "stdout.txt", errFile = dir / "stderr.txt";
    GameRun r;
    pid_t pid = startGame(std::move(args), outFile, errFile, std::move(launcher), binary);
    if (pid == 0) return r;
    int status = 0;
    waitpid(pid, &status, 0);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    r.out = readWhole(outFile);
    r.err = readWhole(errFile);
    return r;
}

}  // namespace testing_support
