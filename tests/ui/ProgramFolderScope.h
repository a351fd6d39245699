#pragma once
// Points the program folder at a test's folder for as long as the scope lives.

#include <filesystem>
#include <string>

#include "model/PrivateProfile.h"
#include "platform/ProgramFolder.h"

namespace vasq::test {

class ProgramFolderScope {
public:
    explicit ProgramFolderScope(const std::filesystem::path& folder)
        : previous_(platform::ProgramFolder()) {
        platform::SetProgramFolder(folder);
    }
    ~ProgramFolderScope() { platform::SetProgramFolder(previous_); }
    ProgramFolderScope(const ProgramFolderScope&) = delete;
    ProgramFolderScope& operator=(const ProgramFolderScope&) = delete;

private:
    std::filesystem::path previous_;
};

// A value of the settings file as stored text; "" when it is missing.
inline std::string StoredSetting(const model::Settings::IntKey& key) {
    return model::PrivateProfile::GetString(model::Settings::FileName, key.Section, key.Key, "");
}

}  // namespace vasq::test
