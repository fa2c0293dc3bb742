#include "app/cli/LogLoader.h"

#include "app/cli/CliCommon.h"
#include "platform/core/Message.h"
#include "readers/LogFactory.h"
#include "readers/LogType.h"

namespace cli {

LoadOutcome CreateReader(const std::string& path, std::unique_ptr<mailcut>& log, std::string& error)
{
    log = CreateLog(serch_log_type(path.c_str(), error));
    if (log)
        return LoadOutcome::Loaded;
    return error.empty() ? LoadOutcome::UnknownFormat : LoadOutcome::CannotRead;
}

LoadOutcome LoadLog(const std::string& path, std::unique_ptr<mailcut>& log, std::string& error)
{
    const LoadOutcome created = CreateReader(path, log, error);
    if (created != LoadOutcome::Loaded)
        return created;
    if (!log->Read(path)) {
        error = log->ReadError();
        log.reset();
        return LoadOutcome::CannotRead;
    }
    if (log->Mails.empty())
        platform::ShowMessage("データがありません");
    else
        log->MakeThread();
    return LoadOutcome::Loaded;
}

int ReportLoadFailure(const std::string& path, LoadOutcome outcome, const std::string& error)
{
    if (outcome == LoadOutcome::UnknownFormat) {
        ReportFile(path, "neither a Becky log nor a Notes export");
        return kExitUnknownFormat;
    }
    ReportFile(path, "cannot be read: " + (error.empty() ? std::string("unknown error") : error));
    return kExitCannotRead;
}

}  // namespace cli
