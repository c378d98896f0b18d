#include "platform/analytics/analytics_client.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"

namespace engine {

void AnalyticsClient::checkAndFixDependencies(std::function<void(DependencyStatus)> continuation) {
    if (!continuation) return;
    // The answer is the one set when the check was asked for.
    DependencyStatus status = answer_;
    pending_.push_back({engine_.time().frameCount() + 1, [continuation, status] { continuation(status); }});
}

void AnalyticsClient::deliver() {
    const long frame = engine_.time().frameCount();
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

void AnalyticsClient::logEvent(const std::string& name) {
    if (!collecting_) return;
    nlohmann::ordered_json j;
    j["name"] = name;
    j["parameters"] = nlohmann::ordered_json::object();
    j["game_time"] = std::round(engine_.time().gameTime() * 1000) / 1000;
    record_.append(j.dump());
}

void AnalyticsClient::logEvent(const std::string& name, const std::string& parameter, int32_t value) {
    if (!collecting_) return;
    nlohmann::ordered_json j;
    j["name"] = name;
    j["parameters"] = nlohmann::ordered_json::object();
    j["parameters"][parameter] = value;
    j["game_time"] = std::round(engine_.time().gameTime() * 1000) / 1000;
    record_.append(j.dump());
}

}  // namespace engine
