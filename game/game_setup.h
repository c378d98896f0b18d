#pragma once

namespace engine {
struct GameSetup;
class StateRegistry;
}  // namespace engine

// What every build of the game (desktop and browser) hands the runner beside
// its platform: the components, the shared state, the
// built-in player and the stored sound choice. `state` must outlive the run.
void setUpGame(engine::GameSetup& game, engine::StateRegistry& state);
