/*
 * Writes game events as JSON lines while collection is on, and answers readiness checks on a later
 * frame instead of inside the call. Checks queue up in pending_ until deliver() runs;
 * addAnalyticsClient() hooks that call in before each update and registers the client as an engine
 * service.
 */
#include "platform/analytics/analytics_client.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"

namespace engine {

void AnalyticsClient::checkAndFixDependencies(std::function<void(DependencyStatus)> continuation) {
    if (!continuation) return;
    // The answer is the one set when the check was asked for.
    DependencyStatus status = answer_;
    // Asked in frame 10, the answer is due from frame 11, even if deliver() runs again within
    // frame 10.
    pending_.push_back({engine_.time().frameCount() + 1, [continuation, status] { continuation(status); }});
}

void AnalyticsClient::deliver() {
    const long frame = engine_.time().frameCount();
    // Due entries leave pending_ before any of them runs: a continuation may ask for another
    // check, and that push_back would invalidate the iterators of the loop below.
    std::vector<Pending> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->frame <= frame) {
            due.push_back(std::move(*it));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& p : due) p.fn();
}

AnalyticsClient::AnalyticsClient(Engine& engine) : engine_(engine), record_(engine.log(), "events.jsonl", "analytics", "events") {}

namespace {

// One line of events.jsonl; the game time to the millisecond.
std::string eventLine(const std::string& name, nlohmann::ordered_json parameters, double gameTime) {
    nlohmann::ordered_json j;
    j["name"] = name;
    j["parameters"] = std::move(parameters);
    // 12.34567 is written as 12.346.
    j["game_time"] = std::round(gameTime * 1000) / 1000;
    return j.dump();
}

}  // namespace

void AnalyticsClient::logEvent(const std::string& name) {
    if (!collecting_) return;
    record_.append(eventLine(name, nlohmann::ordered_json::object(), engine_.time().gameTime()));
}

void AnalyticsClient::logEvent(const std::string& name, const std::string& parameter, int32_t value) {
    if (!collecting_) return;
    nlohmann::ordered_json parameters = nlohmann::ordered_json::object();
    parameters[parameter] = value;
    record_.append(eventLine(name, std::move(parameters), engine_.time().gameTime()));
}

AnalyticsClient& addAnalyticsClient(Engine& engine) {
    // Returning early also keeps a second before-update hook from being added.
    if (AnalyticsClient* there = engine.services().find<AnalyticsClient>()) return *there;
    AnalyticsClient& client = engine.services().add(std::make_shared<AnalyticsClient>(engine));
    // The engine keeps its services to its end, after its last frame.
    engine.addBeforeUpdateHook([&client](Engine&) { client.deliver(); });
    return client;
}

}  // namespace engine
