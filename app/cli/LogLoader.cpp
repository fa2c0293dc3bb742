#include "app/cli/LogLoader.h"

#include "app/cli/CliCommon.h"
#include "platform/core/Message.h"
#include "readers/LogFactory.h"
#include "readers/LogType.h"
#include "readers/TextLineReader.h"

namespace cli {

LoadOutcome CreateReader(const std::string& path, std::unique_ptr<mailcut>& log)
{
    log = CreateLog(serch_log_type(path.c_str()));
    if (log)
        return LoadOutcome::Loaded;
    // Detection says -1 for both; a file that opens is in neither format.
    TextLineReader probe(64);
    return probe.Open(path.c_str()) ? LoadOutcome::UnknownFormat : LoadOutcome::CannotRead;
}

LoadOutcome LoadLog(const std::string& path, std::unique_ptr<mailcut>& log)
{
    const LoadOutcome created = CreateReader(path, log);
    if (created != LoadOutcome::Loaded)
        return created;
    if (!log->Read(path)) {
        log.reset();
        return LoadOutcome::CannotRead;
    }
    if (log->Mails.empty())
        platform::ShowMessage("データがありません");
    else
        log->MakeThread();
    return LoadOutcome::Loaded;
}

int ReportLoadFailure(const std::string& path, LoadOutcome outcome)
{
    if (outcome == LoadOutcome::UnknownFormat) {
        ReportFile(path, "neither a Becky log nor a Notes export");
        return kExitUnknownFormat;
    }
    ReportFile(path, "cannot be read");
    return kExitCannotRead;
}

}  // namespace cli
