#pragma once

namespace platform {

// Registers the interface components (Canvas, Image, Text, Button, ScrollRect, RectMask2D,
// VerticalLayout) so that scene and template data can name them. App calls it once, before the first scene is built.
void RegisterUiComponents();

}  // namespace platform
