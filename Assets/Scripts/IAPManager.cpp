#include "IAPManager.h"

#include <memory>
#include <optional>
#include <string>

#include "GameManager.h"
#include "platform/EntryPoints.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/log/CrashReporter.h"
#include "platform/services/PlatformServices.h"

using namespace platform;

platform::Ref<IAPManager> IAPManager::Instance;

namespace {

const ComponentType<IAPManager> kIAPManagerType("IAPManager");

// Names of the operations as the crash reports give them.
const char* const kDependencyCheck = "CheckDependencies";
const char* const kConsentUpdate = "UpdateConsentInfo";

constexpr float kWaitLimit = 10;      // seconds of frame time each wait may last
constexpr float kEndConsentWait = 11;  // set by an error handler: above the limit, ends the wait

// What one run of the start-up routine shares with the handlers it registers. Shared, so it
// lives until the last of them has run, however late that is.
struct TotalInitState {
    bool dependency_checked = false;
    bool consent_done = false;
    float timer_gdpr = 0;
};

std::string ErrorText(const char* prefix, const ServiceError& e) {
    return std::string(prefix) + " " + kConsentUpdate + " - Code: " + std::to_string(e.code) + ", Message: " + e.message;
}

}  // namespace

void IAPManager::Awake() {
    // Every return to the main scene brings a copy; the services start only once.
    if (!KeepSingleInstance(Instance, *this)) return;
    StartCoroutine(TotalInit());
}

Routine IAPManager::TotalInit() {
    // Handlers may run after this object or the whole engine is gone: they hold a weak handle
    // and the shared state, and hand their work to the frame thread.
    const Ref<IAPManager> self = this;
    const std::shared_ptr<FrameThreadQueue> queue = Services::FrameQueue();
    const auto state = std::make_shared<TotalInitState>();

    Services::Attestation().SetProviderFactory(DeviceIntegrityProviderFactory::Instance());

    state->dependency_checked = false;
    Services::Dependencies().CheckDependencies().ContinueOnFrameThread([self, state](DependencyStatus status) {
        if (status == DependencyStatus::Available) {
            if (IAPManager* m = self.get()) m->app = Services::Dependencies().DefaultApp();
            state->dependency_checked = true;
            CrashReports::SetReportUncaughtExceptionsAsFatal(true);
        } else {
            CrashReports::LogException(std::string("[Custom Exception] ") + kDependencyCheck +
                                      " - result: " + DependencyStatusName(status));
        }
    });

    float timer_dependency = 0;
    while (!state->dependency_checked && timer_dependency < kWaitLimit) {
        timer_dependency += Time::deltaTime();
        co_await NextFrame();
    }

    state->consent_done = false;
    state->timer_gdpr = 0;
    auto onFormDone = [queue, state](std::optional<ServiceError> error) {
        queue->RunOnFrameThread([state, error] {
            if (!error) {
                state->consent_done = true;
                return;
            }
            CrashReports::LogException(ErrorText("[CustomException]", *error));
            state->timer_gdpr = kEndConsentWait;
        });
    };
    Services::Consent().UpdateConsentInfo(
        ConsentRequestParameters{}, [queue, self, state, onFormDone](std::optional<ServiceError> error) {
            queue->RunOnFrameThread([self, state, error, onFormDone] {
                if (!error) {
                    if (IAPManager* m = self.get()) m->GDPR_initialized = true;
                    Services::Consent().ShowConsentFormIfRequired(onFormDone);
                    return;
                }
                CrashReports::LogException(ErrorText("CustomError", *error));
                state->timer_gdpr = kEndConsentWait;
            });
        });

    while (!state->consent_done && state->timer_gdpr < kWaitLimit) {
        state->timer_gdpr += Time::deltaTime();
        co_await NextFrame();
    }

    InitializeAds();
}

void IAPManager::InitializeAds() {
    const std::shared_ptr<FrameThreadQueue> queue = Services::FrameQueue();
    Services::Ads().Initialize([queue](std::optional<AdInitStatus> status) {
        queue->RunOnFrameThread([missing = !status] {
            if (missing) CrashReports::LogException("[Custom Exception] InitializeAds - initstatus is null");
        });
    });
}

// ---------------------------------------------------------------- privacy options

bool IAPManager::PrivacySettingsNeeded() {
    if (!GDPR_initialized) return false;
    return Services::Consent().privacyOptionsStatus() == PrivacyOptionsStatus::Required;
}

void IAPManager::ShowPrivacyOptionsForm() {
    // The game manager is looked up at each call: the form may be dismissed after a scene change.
    if (GameManager* gm = GameManager::Instance.get()) gm->PrivacySettingsButtonControl(false);
    const std::shared_ptr<FrameThreadQueue> queue = Services::FrameQueue();
    Services::Consent().OpenPrivacyOptionsForm([queue](std::optional<ServiceError> error) {
        queue->RunOnFrameThread([error] {
            if (GameManager* gm = GameManager::Instance.get()) gm->PrivacySettingsButtonControl(true);
            if (error)
                CrashReports::LogException("[Custom Exception] ShowPrivacyOptionsForm - Error Code: " +
                                          std::to_string(error->code) + ", Message: " + error->message);
        });
    });
}

bool IAPManager::InstancePrivacySettingsNeeded() {
    IAPManager* m = Instance.get();
    return m && m->PrivacySettingsNeeded();
}

void IAPManager::InstanceShowPrivacyOptionsForm() {
    if (IAPManager* m = Instance.get()) m->ShowPrivacyOptionsForm();
}
