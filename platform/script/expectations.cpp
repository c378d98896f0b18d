/*
 * Checks scenario expectations against the engine's log, objects, prefs, shared state and open
 * scene. check picks the test by command kind and returns nullopt when it holds, else text saying
 * what was seen. Most tests read the present state and change nothing; the log test also moves a
 * cursor, so the order of log expectations matters.
 */
#include "platform/script/expectations.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/core/engine.h"
#include "platform/script/script.h"
#include "platform/script/state_registry.h"

namespace engine {

namespace {

using K = Command::Kind;

// State members print numbers their own way ("0.5" or "0.500000"): numbers compare as numbers.
bool sameValue(const std::string& seen, const std::string& want) {
    if (seen == want) return true;
    char* e1 = nullptr;
    char* e2 = nullptr;
    double a = std::strtod(seen.c_str(), &e1), b = std::strtod(want.c_str(), &e2);
    // Both texts must be numeric to their last character. The empty tests are needed because
    // strtod reads "" as 0 with nothing left over, which would make it equal to "0".
    if (seen.empty() || want.empty() || *e1 || *e2) return false;
    // The tolerance is 1e-6 up to magnitude 1 and grows with the larger value beyond that: about
    // 0.001 at 1000.
    return std::abs(a - b) <= 1e-6 * std::max({1.0, std::abs(a), std::abs(b)});
}

}  // namespace

std::optional<std::string> Expectations::checkLog(const Command& c) {
    const auto& recent = e_.log().recent();
    for (const LogEntry& entry : recent)
        if (entry.serial >= logCursor_ && entry.text == c.name) {
            // The cursor is a serial number, not a position in the list. After matching serial 8
            // it is 9, so the same line cannot satisfy two expectations, nor can an earlier one
            // satisfy a later command.
            logCursor_ = entry.serial + 1;
            logMatchLine_ = c.line;
            return std::nullopt;
        }
    std::string seen;
    size_t shown = 0;
    // Walks back from the newest entry and puts each in front, so up to eight of the latest
    // unmatched lines print oldest first.
    for (auto it = recent.rbegin(); it != recent.rend() && it->serial >= logCursor_ && shown < 8; ++it, ++shown)
        seen = "\n    " + Log::format(*it) + seen;
    std::string since = logMatchLine_ ? "since line " + std::to_string(logMatchLine_) : std::string("in this run");
    return "not logged " + since + (seen.empty() ? "; nothing was logged" : "; the latest lines logged:" + seen);
}

std::optional<std::string> Expectations::check(const Command& c) {
    switch (c.kind) {
        case K::ExpectLog: return checkLog(c);
        case K::ExpectActive: {
            GameObject* o = e_.find(c.name);
            if (!o) return "there is no object at \"" + c.name + "\"";
            if (o->activeInHierarchy() != c.flag)
                return "\"" + o->path() + "\" is " +
                       (o->activeInHierarchy() ? "active"
                        : o->activeSelf()      ? "inactive (a parent is off)"
                                               : "inactive");
            return std::nullopt;
        }
        case K::ExpectPref: {
            Prefs& p = e_.prefs();
            // Comparing as text keeps a missing key apart from a stored 0: the first reads "none",
            // the second "0". The command's flag asks for the key to be absent.
            std::string seen = p.hasKey(c.name) ? std::to_string(p.getInt(c.name)) : "none";
            std::string want = c.flag ? "none" : std::to_string(c.integer);
            if (seen != want) return "the store has " + seen;
            return std::nullopt;
        }
        case K::ExpectState: {
            const StateRegistry::Member* m = state_.find(c.name);
            if (!m) return "no shared-state member \"" + c.name + "\"";
            std::string seen = m->get();
            if (!sameValue(seen, c.value)) return c.name + " is \"" + seen + "\"";
            return std::nullopt;
        }
        case K::ExpectScene:
            if (e_.scenes().activeName() != c.name) return "the open scene is \"" + e_.scenes().activeName() + "\"";
            return std::nullopt;
        // A kind without a case here counts as held, so a new expectation needs its own case or it
        // passes unchecked.
        default: return std::nullopt;
    }
}

}  // namespace engine
