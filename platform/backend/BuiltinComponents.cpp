// The engine's own components, registered so that scene and template data can name them. Every
// subsystem's components are listed here, above the core, which knows none of them.
#include "platform/backend/BuiltinComponents.h"

#include "platform/anim/AnimComponents.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/core/Registry.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/VerticalLayout.h"

namespace platform {

// Read returns an empty string on success and otherwise a message naming accepted values, with out
// left as it was. The codecs stand above RegisterBuiltinComponents because C++ wants an explicit
// specialization declared before its first use.
template <>
struct FieldCodec<Image::Type> {
    static std::string Read(const Json& j, LoadContext&, Image::Type& out) {
        // The type is tested before the conversion because asking a JSON number or object for a
        // string throws. A value such as 2 therefore ends in the error message, like an unknown
        // name.
        std::string s = j.is_string() ? j.get<std::string>() : "";
        // Names match exactly and by case, so "sliced" is refused.
        if (s == "Simple") out = Image::Type::Simple;
        else if (s == "Sliced") out = Image::Type::Sliced;
        else if (s == "Filled") out = Image::Type::Filled;
        else return "expected \"Simple\", \"Sliced\" or \"Filled\"";
        return {};
    }
};

template <>
struct FieldCodec<Image::AspectMode> {
    static std::string Read(const Json& j, LoadContext&, Image::AspectMode& out) {
        std::string s = j.is_string() ? j.get<std::string>() : "";
        if (s == "Fit") out = Image::AspectMode::Fit;
        else if (s == "Envelope") out = Image::AspectMode::Envelope;
        else return "expected \"Fit\" or \"Envelope\"";
        return {};
    }
};

template <>
struct FieldCodec<TextAlignment> {
    static std::string Read(const Json& j, LoadContext&, TextAlignment& out) {
        // The order must be that of the TextAlignment enumerators, since the index found here is
        // cast straight to the enum. Moving or inserting a name in one place only would silently
        // change the meaning of existing data.
        static const char* const kNames[] = {"TopLeft", "Top", "TopRight", "Left", "Center",
                                             "Right", "BottomLeft", "Bottom", "BottomRight"};
        std::string s = j.is_string() ? j.get<std::string>() : "";
        // The bound is the length of kNames and has to change with it.
        for (int i = 0; i < 9; ++i)
            if (s == kNames[i]) {
                // "Center" is found at i = 4 and becomes the enumerator with value 4.
                out = static_cast<TextAlignment>(i);
                return {};
            }
        return "expected an alignment such as \"Center\" or \"TopLeft\"";
    }
};

template <>
struct FieldCodec<Canvas::RenderMode> {
    static std::string Read(const Json& j, LoadContext&, Canvas::RenderMode& out) {
        std::string s = j.is_string() ? j.get<std::string>() : "";
        if (s == "ScreenSpaceOverlay") out = Canvas::RenderMode::ScreenSpaceOverlay;
        else if (s == "WorldSpace") out = Canvas::RenderMode::WorldSpace;
        else return "expected \"ScreenSpaceOverlay\" or \"WorldSpace\"";
        return {};
    }
};

// Gives each component the name that data uses and binds its data keys to members. A quoted key is
// separate from the C++ member name, so a member can be renamed freely, while a changed key no
// longer matches existing data.
void RegisterBuiltinComponents() {
    static bool done = false;
    if (done) return;
    done = true;
    ComponentType<Canvas>("Canvas", [](auto& t) {
        t.Field("referenceResolution", &Canvas::referenceResolution);
        t.Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
        t.Field("keepAspect", &Canvas::keepAspect);
        t.Field("sortingOrder", &Canvas::sortingOrder);
        // The member's type selects the codec, so this key accepts the two names read by the
        // Canvas::RenderMode codec above.
        t.Field("renderMode", &Canvas::renderMode);
        t.Field("worldUnitsPerCanvasUnit", &Canvas::worldUnitsPerCanvasUnit);
    });
    RegisterPhysicsComponents();
    RegisterAnimComponents();
    ComponentType<Image>("Image", [](auto& t) {
        t.Field("sprite", &Image::sprite);
        t.Field("color", &Image::color);
        t.Field("imageType", &Image::type);  // "type" names the component itself
        // FrameDrawer clamps this to 0..1 and reads it for Filled images only.
        t.Field("fillAmount", &Image::fillAmount);
        // Counts in FrameDrawer for Sliced images only, where zero or less stretches the whole
        // picture.
        t.Field("sliceBorder", &Image::sliceBorder);
        t.Field("aspectMode", &Image::aspectMode);
        t.Field("raycastTarget", &Image::raycastTarget);
    });
    ComponentType<Text>("Text", [](auto& t) {
        t.Field("text", &Text::text);
        t.Field("font", &Text::font);
        t.Field("fontSize", &Text::fontSize, FieldRange{0, 1000});
        t.Field("color", &Text::color);
        t.Field("lineSpacing", &Text::lineSpacing);
        t.Field("characterSpacing", &Text::characterSpacing);
        t.Field("alignment", &Text::alignment);
        t.Field("richText", &Text::richText);
        t.Field("wordWrap", &Text::wordWrap);
        t.Field("raycastTarget", &Text::raycastTarget);
    });
    ComponentType<Button>("Button", [](auto& t) { t.Field("interactable", &Button::interactable); });
    ComponentType<ScrollRect>("ScrollRect", [](auto& t) {
        t.Field("content", &ScrollRect::content);
        t.Field("viewport", &ScrollRect::viewport);
        t.Field("horizontal", &ScrollRect::horizontal);
        t.Field("vertical", &ScrollRect::vertical);
    });
    // There are no fields to load: being present and enabled is what FrameDrawer looks at.
    ComponentType<RectMask2D>("RectMask2D");
    ComponentType<VerticalLayout>("VerticalLayout", [](auto& t) {
        t.Field("spacing", &VerticalLayout::spacing);
        t.Field("paddingTop", &VerticalLayout::paddingTop);
        t.Field("paddingBottom", &VerticalLayout::paddingBottom);
    });
    ComponentType<SpriteRenderer>("SpriteRenderer", [](auto& t) {
        t.Field("sprite", &SpriteRenderer::sprite);
        t.Field("color", &SpriteRenderer::color);
        t.Field("flipX", &SpriteRenderer::flipX);
        t.Field("sortingOrder", &SpriteRenderer::sortingOrder);
    });
    ComponentType<Camera>("Camera", [](auto& t) {
        // The lower bound stays above zero because FrameDrawer divides the screen height by twice
        // this value.
        t.Field("orthographicSize", &Camera::orthographicSize, FieldRange{0.01, 1e4});
        t.Field("backgroundColor", &Camera::backgroundColor);
        t.Field("depth", &Camera::depth);
    });
    ComponentType<AudioSource>("AudioSource", [](auto& t) {
        t.Field("clip", &AudioSource::clip);
        t.Field("volume", &AudioSource::volume);
        t.Field("pitch", &AudioSource::pitch);
        t.Field("loop", &AudioSource::loop);
        t.Field("playOnAwake", &AudioSource::playOnAwake);
        t.Field("priority", &AudioSource::priority);
        // Operations bind a name to a method, where fields bind one to a value.
        t.Operation("Play", &AudioSource::Play);
        t.Operation("Stop", &AudioSource::Stop);
    });
}

}  // namespace platform
