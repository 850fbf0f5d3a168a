#include "platform/ui/FitToText.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"

namespace platform {

FitToText::Measure FitToText::measure;

void FitToText::Fit() {
    if (!measure) return;
    Transform& panel = transform();
    Transform* child = panel.Find(text);
    Text* t = child ? child->object().GetComponent<Text>() : nullptr;
    Canvas* canvas = nullptr;
    for (Transform* p = panel.parent(); p; p = p->parent())
        if (auto* c = p->object().GetComponent<Canvas>()) canvas = c;
    if (!t || !canvas) return;
    float scale = canvas->ScaleFactor(engine().screenSize());
    if (scale <= 0) return;
    // What lies around the text stays; the text's share follows its lines.
    Rect own = panel.rect(), inner = child->rect();
    Vec2 around{own.width - inner.width, own.height - inner.height};
    Vec2 longest = measure(*t, (maxWidth - around.x) * scale, scale) / scale;
    float width = std::clamp(longest.x + around.x + 2, minWidth, maxWidth);
    Vec2 lines = measure(*t, (width - around.x) * scale, scale) / scale;
    float height = std::clamp(lines.y + around.y + 2, minHeight, maxHeight);
    // Only the panel's own size changes: the anchors of a centred dialog leave it its sizeDelta.
    panel.sizeDelta.x += width - own.width;
    panel.sizeDelta.y += height - own.height;
}

}  // namespace platform
