/*
 * Gathers export items from open logs: each log's SourceLog is made once, on its first mail, and
 * every item points into the deque, whose elements stay in place as it grows.
 */
#include "export/ExportList.h"

#include "readers/LogType.h"

namespace mailexport {

void ExportList::Add(const session::OpenLog& log, const MailLoginfo& mail)
{
    auto found = of_.find(&log);
    if (found == of_.end()) {
        // A log without a loaded Log gets an empty stamp.
        logs_.push_back({log.Path, log.Log ? log.Log->Stamp : LogStamp{}, log.Type == becky_log_type});
        found = of_.emplace(&log, &logs_.back()).first;
    }
    items_.push_back({found->second, &mail});
}

void ExportList::AddLog(const session::OpenLog& log)
{
    if (!log.Loaded || !log.Log)
        return;
    for (const MailLoginfo& mail : log.Log->Mails)
        Add(log, mail);
}

void ExportList::AddHits(const session::HitList& hits)
{
    // Logs and Mails are read as parallel lists, one index per hit.
    for (std::size_t i = 0; i < hits.Mails.size(); ++i)
        Add(*hits.Logs[i], *hits.Mails[i]);
}

}  // namespace mailexport
