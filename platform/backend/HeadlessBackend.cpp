#include "platform/backend/HeadlessBackend.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"

namespace platform {

void InstallHeadlessModules(Engine& engine) { InstallAudio(engine, false); }

bool HeadlessBackend::Open(Engine& engine, std::string&) {
    InstallHeadlessModules(engine);
    return true;
}

}  // namespace platform
