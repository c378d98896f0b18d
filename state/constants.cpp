/*
 * Gives the run's shared state its storage and start values, and binds every member to its script
 * name, both by expanding the header's one list.
 */
#include "state/constants.h"

#include "platform/script/state_registry.h"

#define TATTOO_DEFINE_CONSTANT(type, name, initial) type Constants::name = initial;
TATTOO_CONSTANTS(TATTOO_DEFINE_CONSTANT)
#undef TATTOO_DEFINE_CONSTANT

namespace {
// Overload choice by type lets one macro serve strings, integers and flags.
void addMember(engine::StateRegistry& s, const char* name, std::string& value) { s.addString(name, value); }
void addMember(engine::StateRegistry& s, const char* name, int32_t& value) { s.addInt(name, value); }
void addMember(engine::StateRegistry& s, const char* name, bool& value) { s.addBool(name, value); }
}  // namespace

void Constants::registerState(engine::StateRegistry& s) {
#define TATTOO_REGISTER_CONSTANT(type, name, initial) addMember(s, #name, name);
    TATTOO_CONSTANTS(TATTOO_REGISTER_CONSTANT)
#undef TATTOO_REGISTER_CONSTANT
}
