/*
 * Maps a detected log type to a new reader; any other type yields null.
 */
#include "readers/LogFactory.h"

#include "readers/LogType.h"
#include "readers/becky.h"
#include "readers/note.h"

std::unique_ptr<mailcut> CreateLog(int logType)
{
    switch (logType) {
    case becky_log_type: return std::make_unique<becky>();
    case note_log_type: return std::make_unique<note>();
    default: return nullptr;
    }
}
