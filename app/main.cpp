/*
 * Starts the engine's runner with the function that registers the components.
 */
#include "app/game_registry.h"
#include "platform/app/runner.h"

int main(int argc, char** argv) { return engine::runMain(argc, argv, registerGameComponents); }
