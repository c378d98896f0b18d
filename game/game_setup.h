#pragma once

namespace engine {
class Engine;
struct GameSetup;
class StateRegistry;
}  // namespace engine

// What every build of the game (desktop and browser) hands the runner beside
// its platform: the components, the shared state, the built-in player, the
// stored sound choice and the game's services (the house ad network, an
// overlay over the scene, and the analytics client, added once the run's
// engine is set up). `state` must outlive the run.
void setUpGame(engine::GameSetup& game, engine::StateRegistry& state);

// An engine a test, benchmark or fuzzer builds itself, made ready to load the
// game's scenes: the game's components registered and the game's services added.
void setUpGameEngine(engine::Engine& e);
