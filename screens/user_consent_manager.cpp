#include "screens/user_consent_manager.h"

#include "ads/screen_ads.h"
#include "platform/core/engine.h"

namespace {
constexpr const char* kTermsShown = "TermsShown";
constexpr const char* kUserConsent = "userConsent";
}  // namespace

void UserConsentManager::describe(engine::Describe<UserConsentManager>& d) {
    d.field("TermsPanel", &UserConsentManager::TermsPanel)
        .field("PrivacyButton", &UserConsentManager::PrivacyButton)
        .field("Background", &UserConsentManager::Background)
        .field("LoadingPanel", &UserConsentManager::LoadingPanel)
        .field("LoadingBar", &UserConsentManager::LoadingBar)
        .field("LoadFailedPanel", &UserConsentManager::LoadFailedPanel)
        .operation("OnClickYes", &UserConsentManager::OnClickYes)
        .operation("OnClickNo", &UserConsentManager::OnClickNo)
        .operation("ShowTermsPanel", &UserConsentManager::ShowTermsPanel)
        .operation("RetryLoad", &UserConsentManager::RetryLoad);
}

bool UserConsentManager::isStartUpScene() { return engine().scenes().activeBuildIndex() == 0; }

void UserConsentManager::onStart() {
    if (isStartUpScene()) {
        engine::Prefs& prefs = engine().prefs();
        // A separate flag marks the question as answered, because a stored refusal and a missing
        // answer would both read as 0 under kUserConsent. Until an answer comes, neither the ads
        // nor the wait are started.
        if (prefs.getInt(kTermsShown, 0) == 0) {
            if (TermsPanel) TermsPanel->setActive(true);
            return;
        }
        userConsent = prefs.getInt(kUserConsent, 0) != 0;
        logConsent();
        screen_ads::initialize(userConsent);
        startWaiting();
        return;
    }
    if (Background) Background->setActive(false);
    if (PrivacyButton) PrivacyButton->setActive(true);
}

void UserConsentManager::OnClickYes() { answer(true); }
void UserConsentManager::OnClickNo() { answer(false); }

void UserConsentManager::answer(bool agree) {
    engine::Prefs& prefs = engine().prefs();
    prefs.setInt(kUserConsent, agree ? 1 : 0);
    prefs.setInt(kTermsShown, 1);
    // Saved at once, as a purchase is: a run killed during the long load must not ask again.
    prefs.flushSoon();
    userConsent = agree;
    logConsent();
    screen_ads::initialize(userConsent);
    if (TermsPanel) TermsPanel->setActive(false);
    // A second answer during the wait must not start a second wait and load.
    if (isStartUpScene() && !waiting_) startWaiting();
}

void UserConsentManager::ShowTermsPanel() {
    if (TermsPanel) TermsPanel->setActive(true);
}

void UserConsentManager::logConsent() {
    engine().log().write(std::string("***** Setting User Consent For Mediata: ") + (userConsent ? "True" : "False") + " *****");
}

void UserConsentManager::startWaiting() {
    waiting_ = true;
    waitStartedAt_ = engine().time().gameTime();
    if (LoadingPanel) LoadingPanel->setActive(true);
    if (LoadingBar) LoadingBar->fillAmount = 0;
    startRoutine(LoadNextScene());
}

// The ad call is not awaited: with or without it the routine waits 13 and then 3 seconds before it
// asks for the next scene.
engine::Routine UserConsentManager::LoadNextScene() {
    co_await engine::WaitSeconds{kAppOpenAfter};
    if (screen_ads::networkReachable(engine()) && screen_ads::adManagerPresent()) screen_ads::ShowAppOpen();
    co_await engine::WaitSeconds{kLoadAfter};
    requestNextScene();
}

void UserConsentManager::requestNextScene() {
    if (LoadFailedPanel) LoadFailedPanel->setActive(false);
    engine().scenes().requestLoad(engine().scenes().activeBuildIndex() + 1);
    loadRequested_ = true;
}

void UserConsentManager::RetryLoad() { requestNextScene(); }

float UserConsentManager::loadingProgress() const {
    // waiting_ is never set back to false, so the bar stays full after the wait. 4 seconds in
    // gives 4 / 16 = 0.25, and anything past 16 seconds is held at 1.
    if (!waiting_) return 0;
    const double t = (engine().time().gameTime() - waitStartedAt_) / (kAppOpenAfter + kLoadAfter);
    return t < 0 ? 0.f : t > 1 ? 1.f : float(t);
}

void UserConsentManager::onUpdate() {
    if (LoadingBar && waiting_) LoadingBar->fillAmount = loadingProgress();
    // A load that worked ends this scene before its next frame: still being
    // here means the next scene could not be opened (the log says why). The
    // player gets a way to try again instead of a bar that never moves on.
    if (loadRequested_ && !engine().scenes().hasPendingLoad()) {
        // Cleared so that one failed request raises the panel once; RetryLoad sets it again
        // through requestNextScene.
        loadRequested_ = false;
        if (LoadFailedPanel) LoadFailedPanel->setActive(true);
    }
}
