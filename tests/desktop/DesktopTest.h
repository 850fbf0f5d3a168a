#pragma once
// The set-up the desktop game tests share: a private X server (the test is skipped when none
// can start and no display exists), an empty data folder of the test's own, and the folder
// the screenshots are left in.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "desktop/XvfbServer.h"
#include "platform/core/Engine.h"
#include "platform/input/InputDispatcher.h"

namespace vf::testing {

class DesktopTest : public ::testing::Test {
protected:
    // `name` tells the test's data folder apart from other tests running at the same time.
    void StartDisplay(const std::string& name) {
        server_ = std::make_unique<XvfbServer>();
        if (!server_->running() && !std::getenv("DISPLAY")) GTEST_SKIP() << "no X server: " << server_->error();
        dir_ = std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        std::filesystem::create_directories(VF_SCREENSHOT_DIR);
    }
    void RemoveDataFolder() {
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
    }

    // The centre of a shown interface object, where a press lands on that object itself.
    static void ClickPointOf(platform::Engine& engine, const std::string& path, platform::Vec2& at) {
        platform::Object* target = engine.world().FindPath(path);
        ASSERT_TRUE(target && target->activeInHierarchy()) << path;
        platform::Rect r;
        ASSERT_TRUE(platform::ScreenRectOf(engine, *target, r)) << path;
        ASSERT_EQ(platform::HitTest(engine, r.center()).object, target) << "the click on " << path << " lands elsewhere";
        at = r.center();
    }

    std::unique_ptr<XvfbServer> server_;
    std::filesystem::path dir_;
};

}  // namespace vf::testing
