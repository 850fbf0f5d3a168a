/*
 * Builds the form from engine objects: a root with its own canvas, a translucent cover, and a
 * panel holding the texts and the close button. The button's listener keeps the callback and a
 * reference to the root, and uses them to close the form and report back once.
 */
#include "platform/services/PrivacyOptionsOverlay.h"

#include <memory>

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace platform {

namespace {

// Creates a child of parent laid out as a rect. Its anchors are left as created, so a caller that
// wants stretching sets them afterwards, as the cover does.
Object* RectChild(Engine& engine, const char* name, Object& parent, Vec2 size, Vec2 position = {}) {
    Object* o = engine.CreateObject(name, &parent.transform());
    Transform& t = o->transform();
    t.isRect = true;
    t.sizeDelta = size;
    t.anchoredPosition = position;
    return o;
}

void Label(Engine& engine, const char* name, Object& parent, Vec2 size, Vec2 position, const char* text,
           float fontSize) {
    Text* label = RectChild(engine, name, parent, size, position)->AddComponent<Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->color = {0.95f, 0.93f, 1.0f, 1};
}

}  // namespace

Object* PrivacyOptionsOverlay::Open(Engine& engine, std::function<void()> onClosed) {
    Object* root = engine.CreateObject(kRootName);
    engine.DontDestroyOnLoad(root);
    auto* canvas = root->AddComponent<Canvas>();
    canvas->sortingOrder = kSortingOrder;

    // Stretched over the whole screen: the screens below take no clicks while the form is up.
    Object* cover = RectChild(engine, "Cover", *root, {0, 0});
    // With the anchors at opposite corners the size of {0, 0} adds nothing to the parent's own, so
    // the cover fits any resolution.
    cover->transform().anchorMin = {0, 0};
    cover->transform().anchorMax = {1, 1};
    cover->AddComponent<Image>()->color = {0.05f, 0.04f, 0.1f, 0.7f};

    Object* panel = RectChild(engine, "Panel", *root, {960, 480});
    panel->AddComponent<Image>()->color = {0.17f, 0.14f, 0.27f, 1};
    Label(engine, "Title", *panel, {880, 90}, {0, 160}, "Privacy options", 52);
    Label(engine, "Message", *panel, {860, 170}, {0, 30},
          "This game sends nothing from this computer: there are no advertising or tracking choices to make.", 32);

    Object* close = RectChild(engine, "Close", *panel, {320, 100}, {0, -160});
    close->AddComponent<Image>()->color = {0.42f, 0.36f, 0.91f, 1};
    auto* button = close->AddComponent<Button>();
    Label(engine, "Label", *close, {320, 100}, {0, 0}, "Close", 40);

    // Held by pointer because the listener's captures are const, and so that copies of the
    // listener share one callback. It must not be empty: the listener takes an empty one as
    // already used and leaves the form up.
    auto pending = std::make_shared<std::function<void()>>(std::move(onClosed));
    Ref<Object> self = root;
    button->onClick.AddListener([pending, self] {
        // A second click in the frame of the first finds the form already closing.
        Object* form = self.get();
        if (!form || form->isDestroying() || !*pending) return;
        // Taken out and cleared before it is called, so it cannot run twice even if it leads back
        // here.
        auto closed = std::move(*pending);
        *pending = nullptr;
        // Destroyed before the callback runs, so the callback already sees this form as closing
        // and may open another.
        form->engine().Destroy(form);
        closed();
    });
    return root;
}

}  // namespace platform
