#pragma once
// Local stand-ins for a phone's platform services, with the call shapes the game uses: app
// attestation, the services' dependency check and default application instance, the consent
// service with its forms, and the advertising service. They answer as the ServiceOutcomes given
// to the App say, within the call, after a delay of frame time, from a worker thread or never. Call them
// on the frame thread; their handlers may be called on any thread.
#include <functional>
#include <optional>
#include <string>

#include "platform/core/Ref.h"
#include "platform/services/ServiceOutcomes.h"
#include "platform/services/ServiceTask.h"

namespace platform {

class Object;
class PlatformServices;

// ---- app attestation

class AttestationProviderFactory {
public:
    virtual ~AttestationProviderFactory() = default;
    virtual const char* name() const = 0;
};

// Attests that the game runs unmodified on a genuine device.
class DeviceIntegrityProviderFactory : public AttestationProviderFactory {
public:
    static const DeviceIntegrityProviderFactory& Instance();
    const char* name() const override { return "device integrity"; }
};

class AppAttestation {
public:
    explicit AppAttestation(PlatformServices& hub) : hub_(hub) {}
    void SetProviderFactory(const AttestationProviderFactory& factory);
    const AttestationProviderFactory* providerFactory() const { return factory_; }

private:
    PlatformServices& hub_;
    const AttestationProviderFactory* factory_ = nullptr;
};

// ---- dependency check and the default application instance

struct ServiceApp {
    std::string name;
};

class ServiceDependencies {
public:
    explicit ServiceDependencies(PlatformServices& hub) : hub_(hub) {}
    // Checks that the platform services can run and repairs what it can; the task's result says
    // whether they are available or why not.
    ServiceTask<DependencyStatus> CheckDependencies();
    // The services' default application instance.
    const ServiceApp* DefaultApp();

private:
    PlatformServices& hub_;
    ServiceApp app_{"default"};
};

// ---- consent

// Nothing to set for the local service: callers pass the defaults.
struct ConsentRequestParameters {};

using ServiceErrorHandler = std::function<void(std::optional<ServiceError>)>;

class ConsentService {
public:
    // A second privacy options form asked for while one is up.
    static constexpr int kFormAlreadyOpen = 1;

    explicit ConsentService(PlatformServices& hub) : hub_(hub) {}
    // Refreshes the user's consent information; the handler gets an error or nothing.
    void UpdateConsentInfo(const ConsentRequestParameters& parameters, ServiceErrorHandler onDone);
    // Shows the consent form when the user's consent is required; the handler gets an error or
    // nothing when the step ends.
    void ShowConsentFormIfRequired(ServiceErrorHandler onDone);
    PrivacyOptionsStatus privacyOptionsStatus();
    // Opens the privacy options form (an overlay with a close button); the handler gets an error
    // or nothing once the form has been closed or has failed to show.
    void OpenPrivacyOptionsForm(ServiceErrorHandler onDismissed);
    bool privacyOptionsFormOpen() const;

private:
    PlatformServices& hub_;
    Ref<Object> form_;
};

// ---- advertising

struct AdInitStatus {
    bool ready = true;
};

class AdService {
public:
    explicit AdService(PlatformServices& hub) : hub_(hub) {}
    // Starts the service; the handler gets its status, which may be missing.
    void Initialize(std::function<void(std::optional<AdInitStatus>)> onDone);

private:
    PlatformServices& hub_;
};

}  // namespace platform
