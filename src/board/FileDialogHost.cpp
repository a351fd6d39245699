/*
 * Both public functions hand their arguments to one helper, which builds the request and calls the
 * host; they differ only in the dialog kind. The host's answer goes back unchanged, so an empty
 * path has to be handled by the caller.
 */
#include "board/FileDialogHost.h"

#include "platform/ProgramFolder.h"

namespace vasq::board {

namespace {

std::string AskFileName(HostServices& host, FileDialogKind kind, const std::string& DefaultExt,
                        const std::string& Filter, const std::string& InitDir,
                        std::int32_t Flags) {
    FileDialogRequest request;
    // DialogTitle keeps its empty default, which leaves the title to the dialog itself.
    request.DefaultExt = DefaultExt;
    request.Filter = Filter;
    request.InitDir = InitDir.empty() ? platform::ProgramFolder().string() : InitDir;
    request.Flags = Flags;
    return host.ShowFileDialog(kind, request);
}

}  // namespace

std::string FGetSaveFileName(HostServices& host, const std::string& DefaultExt,
                             const std::string& Filter, const std::string& InitDir,
                             std::int32_t Flags) {
    return AskFileName(host, FileDialogKind::Save, DefaultExt, Filter, InitDir, Flags);
}

std::string FGetOpenFileName(HostServices& host, const std::string& DefaultExt,
                             const std::string& Filter, const std::string& InitDir,
                             std::int32_t Flags) {
    return AskFileName(host, FileDialogKind::Open, DefaultExt, Filter, InitDir, Flags);
}

}  // namespace vasq::board
