#include "platform/backend/HeadlessBackend.h"

#include "platform/core/Engine.h"

namespace platform {

void InstallHeadlessModules(Engine&) {}

bool HeadlessBackend::Open(Engine& engine, std::string&) {
    InstallHeadlessModules(engine);
    return true;
}

}  // namespace platform
