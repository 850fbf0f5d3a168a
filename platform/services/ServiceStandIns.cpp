/*
 * Answers the service calls locally with the outcomes set on the hub. A call counts itself through
 * NoteCall, and the asynchronous ones wrap the handler and the chosen result in a callback for the
 * hub's Answer, which picks time and thread. A handler may therefore run before the call returns,
 * some frames later, on a worker thread, or not at all. The privacy form answers only after the
 * user closes it, unless it was refused.
 */
#include "platform/services/ServiceStandIns.h"

#include "platform/core/Engine.h"
#include "platform/services/PlatformServices.h"
#include "platform/services/PrivacyOptionsOverlay.h"

namespace platform {

// ---------------------------------------------------------------- app attestation

const DeviceIntegrityProviderFactory& DeviceIntegrityProviderFactory::Instance() {
    static const DeviceIntegrityProviderFactory factory;
    return factory;
}

void AppAttestation::SetProviderFactory(const AttestationProviderFactory& factory) {
    hub_.NoteCall(&ServiceCallCounts::attestationProviderSet);
    // Only the address is kept, so the factory must outlive its use here; the static one from
    // Instance does.
    factory_ = &factory;
}

// ---------------------------------------------------------------- dependency check

ServiceTask<DependencyStatus> ServiceDependencies::CheckDependencies() {
    hub_.NoteCall(&ServiceCallCounts::dependencyChecks);
    ServiceTask<DependencyStatus> task(hub_.frameQueue());
    const DependencyOutcome& outcome = hub_.outcomes().dependencyCheck;
    // The status is copied now, so later changes to the outcomes leave this answer alone. With no
    // delay and no worker, the task is completed before it is returned.
    hub_.Answer(outcome, [task, status = outcome.status] { task.Complete(status); });
    return task;
}

const ServiceApp* ServiceDependencies::DefaultApp() {
    hub_.NoteCall(&ServiceCallCounts::defaultAppRequests);
    return &app_;
}

// ---------------------------------------------------------------- consent

namespace {

// Copies the error into the callback, so the outcome may change or go away once this returns. An
// empty error tells the handler of success.
void AnswerWith(PlatformServices& hub, const ErrorOutcome& outcome, ServiceErrorHandler handler) {
    hub.Answer(outcome, [handler = std::move(handler), error = outcome.error] { handler(error); });
}

}  // namespace

void ConsentService::UpdateConsentInfo(const ConsentRequestParameters&, ServiceErrorHandler onDone) {
    hub_.NoteCall(&ServiceCallCounts::consentInfoUpdates);
    AnswerWith(hub_, hub_.outcomes().consentUpdate, std::move(onDone));
}

void ConsentService::ShowConsentFormIfRequired(ServiceErrorHandler onDone) {
    hub_.NoteCall(&ServiceCallCounts::consentFormRequests);
    // No form is drawn here: a required one is just counted as shown, and the answer takes the
    // same path either way.
    if (hub_.outcomes().consentRequired) hub_.NoteCall(&ServiceCallCounts::consentFormsShown);
    AnswerWith(hub_, hub_.outcomes().consentForm, std::move(onDone));
}

PrivacyOptionsStatus ConsentService::privacyOptionsStatus() {
    hub_.NoteCall(&ServiceCallCounts::privacyStatusReads);
    return hub_.outcomes().privacyOptionsStatus;
}

bool ConsentService::privacyOptionsFormOpen() const {
    Object* form = form_.get();
    // A closed form exists until the end of the frame; it counts as not open, so a new one can be
    // opened meanwhile.
    return form && !form->isDestroying();
}

void ConsentService::OpenPrivacyOptionsForm(ServiceErrorHandler onDismissed) {
    hub_.NoteCall(&ServiceCallCounts::privacyFormRequests);
    // A copy rather than a reference, because the form's callback uses it when the user clicks,
    // and the outcomes may have changed by then.
    const ErrorOutcome outcome = hub_.outcomes().privacyForm;
    // A chosen error stands for a form that fails to show, so none is built. After shutdown none
    // is built either, and Answer drops the reply.
    if (outcome.error || hub_.shutDown()) {
        AnswerWith(hub_, outcome, std::move(onDismissed));
        return;
    }
    if (privacyOptionsFormOpen()) {
        // The refusal keeps the chosen delay and thread and replaces only the error.
        ErrorOutcome refused = outcome;
        refused.error = ServiceError{kFormAlreadyOpen, "the privacy options form is already open"};
        AnswerWith(hub_, refused, std::move(onDismissed));
        return;
    }
    hub_.NoteCall(&ServiceCallCounts::privacyFormsShown);
    PlatformServices* hub = &hub_;  // the form's objects go with the engine, before the module
    form_ = PrivacyOptionsOverlay::Open(hub_.engine(), [hub, outcome, handler = std::move(onDismissed)] {
        // The delay starts at the click, not at the opening: with a delay of 2, a form closed at
        // time 30 is answered at 32.
        AnswerWith(*hub, outcome, handler);
    });
}

// ---------------------------------------------------------------- advertising

void AdService::Initialize(std::function<void(std::optional<AdInitStatus>)> onDone) {
    hub_.NoteCall(&ServiceCallCounts::adInitializations);
    const AdInitOutcome& outcome = hub_.outcomes().adInit;
    std::optional<AdInitStatus> status;
    // Without this the handler gets an empty optional, which differs from a default status: the
    // start completed but reported nothing.
    if (outcome.withStatus) status = AdInitStatus{};
    hub_.Answer(outcome, [handler = std::move(onDone), status] { handler(status); });
}

}  // namespace platform
