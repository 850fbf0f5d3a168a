#pragma once

namespace platform {

// Registers the interface components (Canvas, Image, Text, Button, ScrollRect, RectMask2D,
// VerticalLayout) so that scene and template data can name them. App calls it before the
// first scene is built; calling it again does nothing.
void RegisterUiComponents();

}  // namespace platform
