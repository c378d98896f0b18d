#pragma once

#include "platform/core/component.h"
#include "platform/core/describe.h"
#include "platform/core/handle.h"
#include "platform/time/routine.h"
#include "platform/ui/graphic.h"

// The start-up screen (build index 0): asks once whether ads may be
// personalised, stores the answer, hands it to the ad manager and, after a
// fixed wait with a loading bar, opens the next scene of the build order. In
// any other scene it shows a privacy control through which the question can be
// answered again; the scene stays.
class UserConsentManager : public engine::Component {
public:
    using GO = engine::Handle<engine::GameObject>;

    static constexpr double kAppOpenAfter = 13;  // seconds of game time into the wait
    static constexpr double kLoadAfter = 3;      // seconds after the app-open request

    GO TermsPanel;
    GO PrivacyButton;
    GO Background;
    // Shown while the start-up screen waits; the bar's fill follows the wait.
    GO LoadingPanel;
    engine::Handle<engine::Image> LoadingBar;
    // Shown when the next scene could not be opened; its control retries.
    GO LoadFailedPanel;

    void OnClickYes();
    void OnClickNo();
    // Opens the question again (the privacy control of the other scenes).
    void ShowTermsPanel();
    // Asks for the next scene again after it could not be opened.
    void RetryLoad();
    engine::Routine LoadNextScene();

    // The wait's progress, 0 to 1.
    float loadingProgress() const;

    static void describe(engine::Describe<UserConsentManager>& d);

protected:
    void onStart() override;
    void onUpdate() override;

private:
    void answer(bool agree);
    void logConsent();
    void startWaiting();
    void requestNextScene();
    bool isStartUpScene();

    bool userConsent = false;
    bool waiting_ = false;
    double waitStartedAt_ = 0;
    bool loadRequested_ = false;
};
