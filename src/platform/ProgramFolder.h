#pragma once
// The program folder (the folder of the executable) and the program's relative names.
// Relative names use "\" as the separator (as "MAP\" + file name) and are resolved under the
// program folder only: a name that would leave it is refused.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vasq::platform {

// The program folder. Until set, the current folder.
const std::filesystem::path& ProgramFolder();
// Set once by main() from the executable's location; tests point it at a temporary folder.
void SetProgramFolder(const std::filesystem::path& folder);

// Turns a relative name ("Vasq.ini", "MAP\\a.ini", "Save/x.dat") into a real path under the
// program folder. Refused (nullopt): empty names, absolute names, drive letters, and any ".."
// component.
std::optional<std::filesystem::path> ResolveProgramPath(std::string_view relativeName);

// Names of the plain files in a folder given by relative name, in directory order; empty when
// the folder is missing or the name is refused. Names are returned as stored on disk.
std::vector<std::string> ListProgramFolder(std::string_view relativeFolder);

// Length in bytes of the file with the relative name, -1 when it is missing or refused.
std::int64_t ProgramFileLength(std::string_view relativeName);

// Writes bytes to a real path through a temporary file in the same folder and a rename, so a
// failed write never truncates the old file. Returns false (and leaves the old file) on failure.
bool WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes);

// Reads a whole file as bytes; nullopt when it cannot be read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file);

}  // namespace vasq::platform
