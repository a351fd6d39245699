#pragma once
// Points the program folder at a fresh temporary folder for one test.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/CodePage.h"
#include "platform/ProgramFolder.h"
#include "support/TempFolder.h"

namespace vasq::test {

class ProgramFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = platform::ProgramFolder();
        platform::SetProgramFolder(folder_.Path());
    }
    void TearDown() override { platform::SetProgramFolder(previous_); }

    // Writes UTF-8 text as a CP932 file with CR LF line ends.
    std::filesystem::path WriteAnsi(const std::string& relative, const std::string& utf8) const {
        std::string crlf;
        for (char c : utf8) {
            if (c == '\n') crlf += '\r';
            crlf += c;
        }
        return folder_.Write(relative, platform::Utf8ToAnsi(crlf));
    }

    TempFolder folder_;

private:
    std::filesystem::path previous_;
};

}  // namespace vasq::test
