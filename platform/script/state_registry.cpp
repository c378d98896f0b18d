/*
 * Lets text read and write typed game variables by name. Each add function wraps a reference to
 * the caller's variable in a getter and a setter and stores the pair, so a set writes straight
 * into the game's variable and a get shows its current value. Setters parse before they assign:
 * text that does not fit throws std::invalid_argument and leaves the variable as it was.
 */
#include "platform/script/state_registry.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace engine {

namespace {

int32_t parseInt(std::string_view text) {
    std::string s(text);
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(s.c_str(), &end, 10);
    // "12x" stops at the x, and 2147483648 fits a long long but not an int32_t. Empty text needs
    // its own test, because there the end pointer sits on the terminator too.
    if (s.empty() || *end != '\0' || errno == ERANGE || v < INT32_MIN || v > INT32_MAX)
        throw std::invalid_argument("expected a 32-bit whole number, found \"" + s + "\"");
    return int32_t(v);
}

float parseFloat(std::string_view text) {
    std::string s(text);
    char* end = nullptr;
    float v = std::strtof(s.c_str(), &end);
    // The finite test refuses "inf" and "nan", and also "1e50", which strtof turns into infinity.
    if (s.empty() || *end != '\0' || !std::isfinite(v)) throw std::invalid_argument("expected a number, found \"" + s + "\"");
    return v;
}

}  // namespace

void StateRegistry::addInt(std::string name, int32_t& value) {
    add(std::move(name), {[&value] { return std::to_string(value); }, [&value](std::string_view t) { value = parseInt(t); }});
}

void StateRegistry::addFloat(std::string name, float& value) {
    add(std::move(name), {[&value] {
                              char buf[32];
                              // Six significant digits without trailing zeros: 0.5 gives "0.5",
                              // 1234567 gives "1.23457e+06".
                              std::snprintf(buf, sizeof buf, "%g", double(value));
                              return std::string(buf);
                          },
                          [&value](std::string_view t) { value = parseFloat(t); }});
}

void StateRegistry::addBool(std::string name, bool& value) {
    add(std::move(name), {[&value] { return std::string(value ? "true" : "false"); },
                          [&value](std::string_view t) {
                              if (t == "true")
                                  value = true;
                              else if (t == "false")
                                  value = false;
                              else
                                  throw std::invalid_argument("expected true or false, found \"" + std::string(t) + "\"");
                          }});
}

void StateRegistry::addString(std::string name, std::string& value) {
    add(std::move(name), {[&value] { return value; }, [&value](std::string_view t) { value = std::string(t); }});
}

std::vector<std::string> StateRegistry::names() const {
    std::vector<std::string> out;
    // The map is ordered, so the names come out sorted.
    for (auto& [name, m] : members_) out.push_back(name);
    return out;
}

}  // namespace engine
