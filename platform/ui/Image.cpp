#include "platform/ui/Image.h"

namespace platform {

Rect Image::PictureRect(Rect box) const {
    if (type != Type::Simple || !sprite || sprite->pixelWidth <= 0 || sprite->pixelHeight <= 0 || box.width <= 0 ||
        box.height <= 0)
        return box;
    const float picture = sprite->pixelWidth / sprite->pixelHeight;
    const bool wider = picture > box.width / box.height;
    // Fit: the wider side takes the box's width; Envelope: the narrower one does.
    Rect r = box;
    if (wider == (aspectMode == AspectMode::Fit)) r.height = box.width / picture;
    else r.width = box.height * picture;
    r.x = box.x + (box.width - r.width) / 2;
    r.y = box.y + (box.height - r.height) / 2;
    return r;
}

}  // namespace platform
