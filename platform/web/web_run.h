#pragma once

namespace engine {

struct GameSetup;

// The browser's entry: sets the run up as runMain does, runs its start-up
// frame, then steps one frame per animation frame of the page and returns at
// once (the page keeps the game going). `game` must outlive the page's loop.
// Returns the exit code of a run that ended before its first frame, else 0.
int runInBrowser(int argc, char** argv, const GameSetup& game);

}  // namespace engine
