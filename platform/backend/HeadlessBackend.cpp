#include "platform/backend/HeadlessBackend.h"

namespace platform {

bool HeadlessBackend::Open(Engine&, std::string&) { return true; }

}  // namespace platform
