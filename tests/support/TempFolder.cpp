/*
 * Gives a test its own folder under the system's temporary directory, created by the constructor
 * and deleted with its contents by the destructor.
 */
#include "support/TempFolder.h"

#include <fstream>
#include <random>
#include <sstream>
#include <system_error>

namespace vasq::test {

TempFolder::TempFolder() {
    std::random_device rd;
    auto base = std::filesystem::temp_directory_path();
    for (;;) {
        auto candidate = base / ("vasq-test-" + std::to_string(rd()));
        std::error_code ec;
        // Returns false when the name already exists, so a folder of another run is not shared and
        // a new number is drawn.
        if (std::filesystem::create_directory(candidate, ec)) {
            path_ = candidate;
            break;
        }
    }
}

TempFolder::~TempFolder() {
    std::error_code ec;
    // The overload with an error code reports failure without throwing out of the destructor.
    std::filesystem::remove_all(path_, ec);
}

std::filesystem::path TempFolder::Write(const std::string& relative, const std::string& bytes) const {
    auto file = path_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
    return file;
}

std::string TempFolder::Read(const std::string& relative) const {
    std::ifstream in(path_ / relative, std::ios::binary);
    if (!in) return {};
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace vasq::test
