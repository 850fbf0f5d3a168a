#pragma once
// What the local platform-service stand-ins answer. Nothing leaves the machine, so by default
// every call succeeds, consent is not required and the privacy options are not required; tests
// choose other answers through the App that installs them.
#include <optional>
#include <string>

namespace platform {

// The result of the services' dependency check.
enum class DependencyStatus { Available, Missing, Outdated, Disabled, Invalid, Failed };
const char* DependencyStatusName(DependencyStatus status);

// Whether the user must be offered a way to revisit the consent choices.
enum class PrivacyOptionsStatus { Undetermined, NotRequired, Required };
const char* PrivacyOptionsStatusName(PrivacyOptionsStatus status);

// An error reported by the consent service.
struct ServiceError {
    int code = 0;
    std::string message;
};

// When and where an asynchronous answer comes.
struct ServiceAnswer {
    bool never = false;         // the answer never comes
    float delaySeconds = 0;     // frame time between the call and the answer; 0: within the call
    bool onWorkerThread = false;  // the answer is given on a worker thread instead of the frame thread
    int workerPauseMs = 0;      // wall-clock pause of that worker before it answers
};

struct DependencyOutcome : ServiceAnswer {
    DependencyStatus status = DependencyStatus::Available;
};

struct ErrorOutcome : ServiceAnswer {
    std::optional<ServiceError> error;  // none: success
};

struct AdInitOutcome : ServiceAnswer {
    bool withStatus = true;  // false: the start completes without a status
};

struct ServiceOutcomes {
    DependencyOutcome dependencyCheck;
    ErrorOutcome consentUpdate;
    bool consentRequired = false;  // the consent form is shown after a successful update
    ErrorOutcome consentForm;
    PrivacyOptionsStatus privacyOptionsStatus = PrivacyOptionsStatus::NotRequired;
    // An error means the privacy options form fails to show; otherwise it opens and its answer
    // comes (as chosen here) once the user closes it.
    ErrorOutcome privacyForm;
    AdInitOutcome adInit;
};

}  // namespace platform
