/*
 * Picks the data and resources folders by trying candidates in order, without creating any; an
 * environment variable set to an empty string counts as unset.
 */
#include "platform/io/DataPaths.h"

#include <cstdlib>

namespace platform {

namespace fs = std::filesystem;

fs::path DefaultDataDir() {
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return fs::path(x) / "violet-front";
    if (const char* h = std::getenv("HOME"); h && *h) return fs::path(h) / ".local" / "share" / "violet-front";
    return fs::current_path() / "violet-front-data";
}

fs::path DefaultResourcesDir(const char* argv0) {
    if (const char* r = std::getenv("VIOLET_FRONT_RESOURCES"); r && *r) return r;
    std::error_code ec;
    if (argv0) {
        fs::path exe = fs::weakly_canonical(fs::path(argv0), ec);
        // Climbs from the executable's folder: /opt/vf/bin/game tries /opt/vf/bin, /opt/vf and
        // /opt, but never the root itself.
        for (fs::path dir = exe.parent_path(); !dir.empty() && dir != dir.root_path(); dir = dir.parent_path())
            if (fs::is_directory(dir / "resources" / "scenes", ec)) return dir / "resources";
    }
#ifdef VF_SOURCE_RESOURCES
    return VF_SOURCE_RESOURCES;
#else
    return fs::current_path() / "resources";
#endif
}

}  // namespace platform
