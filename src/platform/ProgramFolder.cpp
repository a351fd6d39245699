/*
 * Resolves relative names to paths under one process-wide folder, and lists, measures, reads and
 * replaces files. ListProgramFolder and ProgramFileLength pass their names through
 * ResolveProgramPath first, while ReadWholeFile and WriteFileAtomically take real paths as given.
 * The folder sits in a static with no lock, so set it before other threads resolve names. File
 * system failures come back as nullopt, -1, false or a shorter list.
 */
#include "platform/ProgramFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <system_error>

namespace vasq::platform {

namespace fs = std::filesystem;

namespace {

fs::path& FolderStorage() {
    static fs::path folder;
    return folder;
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// write() until everything is out, retrying interrupted and partial writes.
bool WriteAll(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        // A write may take fewer bytes than asked: with 100 left, a return of 60 leaves 40 for the
        // next round.
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

const fs::path& ProgramFolder() {
    fs::path& folder = FolderStorage();
    // An empty path means not set yet. The current folder is stored on first use, so a later
    // change of directory does not move it.
    if (folder.empty()) {
        std::error_code ec;
        folder = fs::current_path(ec);
        if (ec) folder = ".";
    }
    return folder;
}

void SetProgramFolder(const fs::path& folder) { FolderStorage() = folder; }

std::optional<fs::path> ResolveProgramPath(std::string_view relativeName) {
    if (relativeName.empty()) return std::nullopt;
    if (IsSeparator(relativeName.front())) return std::nullopt;  // absolute, or a share name
    if (relativeName.size() >= 2 && IsAsciiLetter(relativeName[0]) && relativeName[1] == ':') {
        return std::nullopt;  // a drive letter
    }
    if (relativeName.find('\0') != std::string_view::npos) return std::nullopt;

    fs::path result = ProgramFolder();
    std::size_t start = 0;
    // With <=, a trailing separator yields one last empty part: "MAP\" gives "MAP" at 0, then an
    // empty part at 4, and start becomes 5.
    while (start <= relativeName.size()) {
        std::size_t end = start;
        while (end < relativeName.size() && !IsSeparator(relativeName[end])) ++end;
        std::string_view part = relativeName.substr(start, end - start);
        // Refused even where the path would stay inside, as in "a\..\b".
        if (part == "..") return std::nullopt;
        if (!part.empty() && part != ".") result /= fs::path(std::string(part));
        start = end + 1;
    }
    return result;
}

std::vector<std::string> ListProgramFolder(std::string_view relativeFolder) {
    std::vector<std::string> names;
    auto folder = ResolveProgramPath(relativeFolder);
    if (!folder) return names;
    std::error_code ec;
    fs::directory_iterator it(*folder, ec);
    if (ec) return names;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        // Names gathered before the failure are still returned.
        if (ec) break;
        std::string name = it->path().filename().string();
        // Names starting with "." are this platform's hidden files.
        if (name.empty() || name.front() == '.') continue;
        std::error_code typeError;
        if (!it->is_regular_file(typeError) || typeError) continue;
        names.push_back(std::move(name));
    }
    return names;
}

std::int64_t ProgramFileLength(std::string_view relativeName) {
    auto file = ResolveProgramPath(relativeName);
    if (!file) return -1;
    std::error_code ec;
    if (!fs::is_regular_file(*file, ec) || ec) return -1;
    auto size = fs::file_size(*file, ec);
    if (ec) return -1;
    return static_cast<std::int64_t>(size);
}

bool WriteFileAtomically(const fs::path& file, std::string_view bytes) {
    static std::atomic<unsigned> counter{0};
    if (file.filename().empty()) return false;
    fs::path temp = file;
    // The process id and counter keep concurrent writers apart, and the leading dot hides the file
    // from ListProgramFolder. Process 42 first writing "Vasq.ini" uses ".Vasq.ini.tmp42-0".
    temp.replace_filename("." + file.filename().string() + ".tmp" + std::to_string(::getpid()) + "-" +
                          std::to_string(counter.fetch_add(1)));

    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    bool ok = true;
    // Keep the permissions of the file being replaced.
    struct stat old {};
    if (::stat(file.c_str(), &old) == 0) ok = ::fchmod(fd, old.st_mode & 07777) == 0;
    // The data must reach the disk before the rename, or a crash could leave the final name on
    // incomplete contents.
    ok = ok && WriteAll(fd, bytes) && ::fsync(fd) == 0;
    if (::close(fd) != 0) ok = false;
    if (ok) ok = ::rename(temp.c_str(), file.c_str()) == 0;
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

std::optional<std::string> ReadWholeFile(const fs::path& file) {
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat info {};
    // Checking the open descriptor ties the answer to the very file being read; folders and pipes
    // are refused.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    std::string bytes;
    // The size is just a hint: reading goes on until read returns 0, so a file that has grown
    // still fits.
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return bytes;
}

}  // namespace vasq::platform
