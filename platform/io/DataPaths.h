#pragma once
#include <filesystem>

namespace platform {

// $XDG_DATA_HOME/violet-front, else ~/.local/share/violet-front.
std::filesystem::path DefaultDataDir();
// $VIOLET_FRONT_RESOURCES, else resources/ next to the executable's folder, else the
// source tree's resources/ the build was made from.
std::filesystem::path DefaultResourcesDir(const char* argv0);

}  // namespace platform
