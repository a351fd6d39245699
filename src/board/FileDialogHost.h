#pragma once
// The file dialog host: the common open and save dialogs for code without a window of its own
// (the save data, the network client's deck choice). No state survives between two calls.

#include <cstdint>
#include <string>

#include "board/Ports.h"

namespace vasq::board {

// The chosen path, or empty when the user cancels. An empty InitDir starts in the program folder.
std::string FGetSaveFileName(HostServices& host, const std::string& DefaultExt = "",
                             const std::string& Filter = kAllFilesFilter,
                             const std::string& InitDir = "", std::int32_t Flags = 0);
std::string FGetOpenFileName(HostServices& host, const std::string& DefaultExt = "",
                             const std::string& Filter = kAllFilesFilter,
                             const std::string& InitDir = "", std::int32_t Flags = 0);

}  // namespace vasq::board
