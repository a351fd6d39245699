#pragma once
// A loaded main window with a real board whose windows and host are the recording fakes, in a
// fresh program folder that holds only the bitmap strips.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include <QAction>

#include "board/SpriteMap.h"
#include "support/FakePorts.h"
#include "support/TempFolder.h"
#include "ui/ProgramFolderScope.h"
#include "ui/frmMain.h"

namespace vasq::test {

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* strip : {"AllMap.bmp", "AllMaster0.bmp", "AllMaster1.bmp", "AllUnit0.bmp",
                                  "AllUnit1.bmp", "BackColor.bmp"}) {
            std::filesystem::copy_file(std::filesystem::path(VASQ_PROGRAM_DIR) / strip,
                                       folder_.Path() / strip);
        }
    }

    void TearDown() override { window_.reset(); }

    ui::frmMain& Load() {
        window_ = std::make_unique<ui::frmMain>(ports_.host, &ports_.windows);
        window_->MDIForm_Load();
        return *window_;
    }

    TempFolder folder_;
    ProgramFolderScope programFolder_{folder_.Path()};
    FakePorts ports_;
    std::unique_ptr<ui::frmMain> window_;
};

}  // namespace vasq::test
