// The parts of LogFile that are the same on every system.
#include "platform/core/LogFile.h"

namespace platform {

const char* const kFileShrankText = "読み込み中にファイルが短くなりました";

void LogFile::Took(std::size_t n)
{
    offset_ += n;
    if (watch_)
        watch_(offset_);
}

std::optional<FileIdentity> IdentifyLogFile(const char* path)
{
    LogFile file;
    if (!file.Open(path))
        return std::nullopt;
    return file.Identity();
}

}  // namespace platform
