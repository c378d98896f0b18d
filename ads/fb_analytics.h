#pragma once

#include <cstdint>
#include <string>

#include "platform/analytics/analytics_client.h"
#include "platform/core/component.h"
#include "platform/core/describe.h"
#include "platform/core/handle.h"

// Records the screens the player passes through and the levels started,
// completed and failed, once the analytics client has said it is usable.
// Lives in the first scene and survives scene changes; callers reach it
// through ins. Events before the client is ready are dropped.
class FbAnalytics : public engine::Component {
public:
    // The analytics component created last.
    static engine::Handle<FbAnalytics> ins;

    void LogEvent(const std::string& info);
    // Hands the event over without testing readiness (no caller in the game).
    void LogEvent(const std::string& info, const std::string& parameterName, int32_t parameterValue);
    void InitializeLumora();

    engine::DependencyStatus status() const { return dependencyStatus; }
    bool ready() const { return lumoraInitialized; }

    static void describe(engine::Describe<FbAnalytics>& d);

protected:
    void onCreate() override;
    bool lumoraInitialized = false;

private:
    engine::DependencyStatus dependencyStatus = engine::DependencyStatus::UnavailableOther;
};
