/*
 * Passes a click on to the listeners of an active, interactable button.
 */
#include "platform/ui/Button.h"

namespace platform {

void Button::OnPointerClick(const PointerEventData&) {
    if (interactable && isActiveAndEnabled()) onClick.Invoke();
}

}  // namespace platform
