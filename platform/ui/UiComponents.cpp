/*
 * Ties names used in data to C++ types and pointers to members. The EnumNames specializations come
 * first and give the enum fields their spellings and the text that says what was expected;
 * RegisterUiComponents then names each component and lists its fields in a callback. The strings
 * are what data is written against, so a C++ member can be renamed freely, while a changed string
 * changes what existing data can say.
 */
#include "platform/ui/UiComponents.h"

#include "platform/core/Registry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/FitToText.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/VerticalLayout.h"

namespace platform {

// C++ requires a specialization to be declared before the first use that would instantiate it, so
// these blocks stand ahead of the registrations.
template <>
struct EnumNames<Image::Type> {
    static constexpr const char* kNames[] = {"Simple", "Sliced", "Filled"};
    static constexpr const char* kExpected = "expected \"Simple\", \"Sliced\" or \"Filled\"";
};

template <>
struct EnumNames<Image::AspectMode> {
    static constexpr const char* kNames[] = {"Fit", "Envelope"};
    static constexpr const char* kExpected = "expected \"Fit\" or \"Envelope\"";
};

template <>
struct EnumNames<TextAlignment> {
    // Same order as the enumerators in Text.h: "Center" is at index 4 here and has the value 4
    // there. A new alignment needs its name at the matching place.
    static constexpr const char* kNames[] = {"TopLeft", "Top", "TopRight", "Left", "Center",
                                             "Right", "BottomLeft", "Bottom", "BottomRight"};
    static constexpr const char* kExpected = "expected an alignment such as \"Center\" or \"TopLeft\"";
};

template <>
struct EnumNames<Canvas::RenderMode> {
    static constexpr const char* kNames[] = {"ScreenSpaceOverlay", "WorldSpace"};
    static constexpr const char* kExpected = "expected \"ScreenSpaceOverlay\" or \"WorldSpace\"";
};

void RegisterUiComponents() {
    ComponentType<Canvas>("Canvas", [](auto& t) {
        t.Field("referenceResolution", &Canvas::referenceResolution);
        t.Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
        t.Field("keepAspect", &Canvas::keepAspect);
        t.Field("sortingOrder", &Canvas::sortingOrder);
        t.Field("renderMode", &Canvas::renderMode);
        t.Field("worldUnitsPerCanvasUnit", &Canvas::worldUnitsPerCanvasUnit);
    });
    ComponentType<Image>("Image", [](auto& t) {
        t.Field("sprite", &Image::sprite);
        t.Field("color", &Image::color);
        t.Field("imageType", &Image::type);  // "type" names the component itself
        t.Field("fillAmount", &Image::fillAmount);
        t.Field("sliceBorder", &Image::sliceBorder);
        t.Field("aspectMode", &Image::aspectMode);
        t.Field("raycastTarget", &Image::raycastTarget);
    });
    ComponentType<Text>("Text", [](auto& t) {
        t.Field("text", &Text::text);
        t.Field("font", &Text::font);
        // The one field here registered with a range, 0 to 1000; the default size of 36 lies
        // inside it.
        t.Field("fontSize", &Text::fontSize, FieldRange{0, 1000});
        // Inherited, like raycastTarget below, rather than declared in Text itself; both are
        // listed here under Text so that its data can set them.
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
    // Registered by name alone, with no callback, so no fields are listed for it.
    ComponentType<RectMask2D>("RectMask2D");
    ComponentType<FitToText>("FitToText", [](auto& t) {
        t.Field("text", &FitToText::text);
        t.Field("minWidth", &FitToText::minWidth);
        t.Field("maxWidth", &FitToText::maxWidth);
        t.Field("minHeight", &FitToText::minHeight);
        t.Field("maxHeight", &FitToText::maxHeight);
    });
    ComponentType<VerticalLayout>("VerticalLayout", [](auto& t) {
        t.Field("spacing", &VerticalLayout::spacing);
        t.Field("paddingTop", &VerticalLayout::paddingTop);
        t.Field("paddingBottom", &VerticalLayout::paddingBottom);
    });
}

}  // namespace platform
