#include "platform/analytics/analytics_client.h"

#include <cmath>
#include <fstream>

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

std::string AnalyticsClient::recordFile() const { return folder_.empty() ? std::string() : folder_ + "/events.jsonl"; }

void AnalyticsClient::logEvent(const std::string& name) {
    if (!collecting_) return;
    nlohmann::ordered_json j;
    j["name"] = name;
    j["parameters"] = nlohmann::ordered_json::object();
    j["game_time"] = std::round(engine_.time().gameTime() * 1000) / 1000;
    write(j.dump());
}

void AnalyticsClient::logEvent(const std::string& name, const std::string& parameter, int32_t value) {
    if (!collecting_) return;
    nlohmann::ordered_json j;
    j["name"] = name;
    j["parameters"] = nlohmann::ordered_json::object();
    j["parameters"][parameter] = value;
    j["game_time"] = std::round(engine_.time().gameTime() * 1000) / 1000;
    write(j.dump());
}

void AnalyticsClient::write(const std::string& line) {
    lines_.push_back(line);
    if (folder_.empty()) return;
    std::ofstream out(recordFile(), std::ios::app | std::ios::binary);
    out << line << '\n';
    out.flush();
    if (!out && !writeFailureTold_) {
        writeFailureTold_ = true;
        engine_.log().error("analytics: cannot write " + recordFile() + "; events are kept in memory only");
    }
}

}  // namespace engine
