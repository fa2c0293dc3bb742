/*
 * Opens one log into an OpenLogs and reports any refusal. OpenAndLoad opens the file, then loads
 * the newest entry. Each failure goes through ReportRefused, which writes the message and picks
 * the exit code.
 */
#include "app/cli/LogLoader.h"

#include "app/cli/CliCommon.h"

namespace cli {

int ReportRefused(const std::string& path, session::OpenResult result, const std::string& error)
{
    switch (result) {
    case session::OpenResult::Opened:
        return kExitOk;
    case session::OpenResult::AlreadyOpen:
        ReportFile(path, "already open");
        // A file that is already open counts as a usage error, with exit 2.
        return kExitUsage;
    case session::OpenResult::UnknownFormat:
        ReportFile(path, "neither a Becky log nor a Notes export");
        return kExitUnknownFormat;
    case session::OpenResult::CannotRead:
    case session::OpenResult::Cancelled:  // nobody cancels here
        break;
    }
    ReportFile(path, "cannot be read: " + (error.empty() ? std::string("unknown error") : error));
    return kExitCannotRead;
}

int OpenAndLoad(session::OpenLogs& logs, const std::string& path)
{
    std::string error;
    const session::OpenResult result = logs.Open(path, &error);
    if (result != session::OpenResult::Opened)
        return ReportRefused(path, result, error);
    // Takes the newest entry, Count() - 1, as the log just opened.
    const std::size_t index = logs.Count() - 1;
    if (!logs.Load(index))
        return ReportRefused(path, session::OpenResult::CannotRead, logs[index].ReadError);
    // -1, as in ParseOneFile, means the caller goes on.
    return -1;
}

}  // namespace cli
