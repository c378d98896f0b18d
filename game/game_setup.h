#pragma once

namespace engine {
class Engine;
struct GameSetup;
class StateRegistry;
}  // namespace engine

// What every build of the game (desktop and browser) hands the runner beside
// its platform: the components, the shared state, the built-in player, the
// stored sound choice and the game's services. `state` must outlive the run.
void setUpGame(engine::GameSetup& game, engine::StateRegistry& state);

// The services the game's components talk to beside the platform's: the
// house ad network (an overlay over the scene) and the analytics client. A
// run adds them once its engine is set up; setUpGameEngine adds them to an
// engine a test builds itself.
void addGameServices(engine::Engine& e);

// An engine a test, benchmark or fuzzer builds itself, made ready to load the
// game's scenes: the game's components registered and its services added.
void setUpGameEngine(engine::Engine& e);
