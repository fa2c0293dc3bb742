#pragma once
// The mails of an export gathered from the open logs: each log's path, stamp
// and type taken once, each mail in the order added.
#include <deque>
#include <map>
#include <vector>

#include "export/MailExport.h"
#include "session/OpenLogs.h"

namespace mailexport {

class ExportList {
public:
    ExportList() = default;
    ExportList(const ExportList&) = delete;
    ExportList& operator=(const ExportList&) = delete;

    void Add(const session::OpenLog& log, const MailLoginfo& mail);
    // Every mail of a loaded log, in thread order.
    void AddLog(const session::OpenLog& log);
    // Every mail of the hit threads (in list and thread order).
    void AddHits(const session::HitList& hits);

    const std::vector<Item>& Items() const { return items_; }

private:
    std::deque<SourceLog> logs_;  // stays where it is as it grows
    std::map<const session::OpenLog*, const SourceLog*> of_;
    std::vector<Item> items_;
};

}  // namespace mailexport
