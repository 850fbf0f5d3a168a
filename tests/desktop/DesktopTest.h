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

    std::unique_ptr<XvfbServer> server_;
    std::filesystem::path dir_;
};

}  // namespace vf::testing
