#pragma once
// Reading a log again after its file changed. A writer that keeps a log
// appends to it: when the file is larger than at the last read and the
// checked blocks of what was read (model/LogTail.h) are unchanged, only the
// bytes from the last point between mails on are read, into a fresh reader
// of the log's family, whose mails the log can then take over. Anything else
// (the file shrank, kept its size with another time, or the checked bytes
// differ) was rewritten and is read again whole by the caller.
#include <cstdint>
#include <memory>
#include <string>

#include "model/LogStamp.h"
#include "model/LogTail.h"
#include "platform/core/LogFile.h"
#include "platform/core/WorkProgress.h"
#include "readers/LogReader.h"

namespace readers {

enum class Growth {
    Unchanged,  // the same size and time as at the last read
    Grew,       // only appended to: the tail is read
    Rewritten,  // to be read again whole
    Failed,     // the file cannot be opened or read
};

struct GrowthRead {
    Growth kind = Growth::Failed;
    // Grew: the mails read from the log's LogTail::Resume on, in file order,
    // of the log's family. The log's mails that start there or later were
    // read again here: they are replaced by these.
    std::unique_ptr<LogReader> tail;
    LogStamp stamp;               // the file as it was opened now (not Failed)
    LogTail marks;                // Grew: the tail marks of the grown file
    platform::FileIdentity file;  // the file opened (not Failed)
    std::uint64_t checkedBytes = 0;  // read to compare the checked blocks (and to make the new marks)
    std::uint64_t tailBytes = 0;     // read by the tail read, from the resume point on
    // Grew: a byte 26 had ended the text, so nothing after it was read (and
    // nothing of the log changes but its stamp).
    bool afterByte26 = false;
    std::string error;               // Failed: the system's text
};

// Looks at the file at path against what log's last read left (log.Stamp,
// log.Tail) and reads what was appended, all from one opening of the file.
// The tail read counts the file's bytes to progress (from the resume point
// on) and stops with WorkCancelled at its cancel wish; nothing of it is kept
// then. log is only read.
GrowthRead ReadGrowth(const LogReader& log, const std::string& path, WorkProgress& progress = NoProgress());

}  // namespace readers
