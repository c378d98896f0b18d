#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/log/json_lines.h"

namespace engine {

class Engine;

// The answer of the readiness check; UnavailableOther is the catch-all.
enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdating,
    UnavailableUpdaterequired,
    UnavailableOther,
};

// The game's analytics client: events are appended to events.jsonl in the
// save folder (name, parameters, game time) and nothing leaves the machine.
class AnalyticsClient {
public:
    explicit AnalyticsClient(Engine& engine);

    // Checks (and would fix) what the client needs; the continuation runs on
    // the game's thread on a later frame with the answer.
    void checkAndFixDependencies(std::function<void(DependencyStatus)> continuation);
    // What the check answers (scripts and tests make it unavailable).
    void setAnswer(DependencyStatus status) { answer_ = status; }
    DependencyStatus answer() const { return answer_; }

    // Events are kept only while collection is on.
    void setAnalyticsCollectionEnabled(bool enabled) { collecting_ = enabled; }
    bool collectionEnabled() const { return collecting_; }
    void logEvent(const std::string& name);
    void logEvent(const std::string& name, const std::string& parameter, int32_t value);

    // events.jsonl goes into this folder; empty: the lines are kept in memory only.
    void setRecordFolder(const std::string& folder) { record_.setFolder(folder); }
    std::string recordFile() const { return record_.file(); }
    const std::vector<std::string>& eventLines() const { return record_.lines(); }

    // Once per frame, before input (addAnalyticsClient makes it a
    // before-update hook): due continuations run now.
    void deliver();

private:
    Engine& engine_;
    DependencyStatus answer_ = DependencyStatus::Available;
    bool collecting_ = false;
    JsonLinesRecord record_;
    struct Pending {
        long frame;
        std::function<void()> fn;
    };
    std::vector<Pending> pending_;
};

// Puts the analytics client into a run: a service of the engine
// (`engine.services().find<AnalyticsClient>()`) and a before-update hook that
// delivers its answers, added after the hooks already there. An engine that
// has one keeps it.
AnalyticsClient& addAnalyticsClient(Engine& engine);

}  // namespace engine
