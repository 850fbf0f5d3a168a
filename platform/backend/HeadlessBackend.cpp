/*
 * Opens without acquiring anything, so starting this backend cannot fail.
 */
#include "platform/backend/HeadlessBackend.h"

namespace platform {

Status HeadlessBackend::Open(Engine&) { return {}; }

}  // namespace platform
