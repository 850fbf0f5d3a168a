#pragma once
// The services object: starts the platform services once per run (attestation, dependency
// check with the crash reporter's set-up, the consent exchange, the advertising service) and
// offers the privacy options form from the settings panel. One lives across scene loads.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/services/ServiceStandIns.h"

class IAPManager : public platform::Component {
public:
    static platform::Ref<IAPManager> Instance;

    // True once the consent information was updated; never cleared during the run.
    bool GDPR_initialized = false;
    // The services' default application instance, once the dependency check found them available.
    const platform::ServiceApp* app = nullptr;

    void Awake() override;
    // The start-up sequence; each wait for an outside service is bounded by 10 s of frame time.
    platform::Routine TotalInit();
    void InitializeAds();

    // ---- privacy options
    bool PrivacySettingsNeeded();
    void ShowPrivacyOptionsForm();
    // The settings panel's calls, which look the services object up when they are made: with
    // none, privacy settings are not needed and the privacy button does nothing.
    static bool InstancePrivacySettingsNeeded();
    static void InstanceShowPrivacyOptionsForm();
};
