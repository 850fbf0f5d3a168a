// Headers a game class includes without reading JSON must not bring in the JSON library, which
// is slow to compile; this file fails the build when one of them does.
#include "platform/EntryPoints.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Font.h"
#include "platform/ui/Text.h"

#ifdef INCLUDE_NLOHMANN_JSON_HPP_
#error "a header meant to be light includes nlohmann/json.hpp"
#endif
