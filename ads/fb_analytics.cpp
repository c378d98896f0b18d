/*
 * Sends events to the analytics client once it has reported its dependencies as available.
 * Creation starts that check; its answer is stored and, if good, leads to InitializeLumora, which
 * sets the flag that the one-argument LogEvent tests.
 */
#include "ads/fb_analytics.h"

#include <stdexcept>

#include "platform/core/engine.h"

engine::Handle<FbAnalytics> FbAnalytics::ins;

void FbAnalytics::describe(engine::Describe<FbAnalytics>& d) { d.operation("InitializeLumora", &FbAnalytics::InitializeLumora); }

namespace {
// Throws when the service is absent, so creating this component without an analytics client fails
// at once.
engine::AnalyticsClient& clientOf(engine::Engine& e) {
    engine::AnalyticsClient* c = e.services().find<engine::AnalyticsClient>();
    if (!c) throw std::runtime_error("the engine has no analytics client");
    return *c;
}
}  // namespace

void FbAnalytics::onCreate() {
    ins = this;
    gameObject().setSurviveSceneLoad(true);
    engine::Handle<FbAnalytics> self(this);
    clientOf(engine()).checkAndFixDependencies([self](engine::DependencyStatus status) {
        // The answer may come after the component has gone, so the handle is tested before any
        // member is touched.
        if (!self) return;
        self->dependencyStatus = status;
        if (status == engine::DependencyStatus::Available) self->InitializeLumora();
    });
}

void FbAnalytics::InitializeLumora() {
    clientOf(engine()).setAnalyticsCollectionEnabled(true);
    lumoraInitialized = true;
}

void FbAnalytics::LogEvent(const std::string& info) {
    if (!lumoraInitialized) return;
    clientOf(engine()).logEvent(info);
}

void FbAnalytics::LogEvent(const std::string& info, const std::string& parameterName, int32_t parameterValue) {
    clientOf(engine()).logEvent(info, parameterName, parameterValue);
}
