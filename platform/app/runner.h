#pragma once

namespace engine {

class ComponentRegistry;
using RegisterComponents = void (*)(ComponentRegistry&);

// The executable's entry: parses the command line, runs headless or in a window.
int runMain(int argc, char** argv, RegisterComponents registerComponents);

}  // namespace engine
