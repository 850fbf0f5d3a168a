/*
 * Ties the names used in data to members of SpriteRenderer and Camera, with one callback per
 * component listing its fields.
 */
#include "platform/render/RenderComponents.h"

#include "platform/core/Registry.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"

namespace platform {

void RegisterRenderComponents() {
    ComponentType<SpriteRenderer>("SpriteRenderer", [](auto& t) {
        t.Field("sprite", &SpriteRenderer::sprite);
        t.Field("color", &SpriteRenderer::color);
        t.Field("flipX", &SpriteRenderer::flipX);
        t.Field("sortingOrder", &SpriteRenderer::sortingOrder);
    });
    ComponentType<Camera>("Camera", [](auto& t) {
        // The lower bound is above zero because WorldToScreenPoint puts every point at the screen
        // centre for a size of 0.
        t.Field("orthographicSize", &Camera::orthographicSize, FieldRange{0.01, 1e4});
        t.Field("backgroundColor", &Camera::backgroundColor);
        t.Field("depth", &Camera::depth);
    });
}

}  // namespace platform
