#pragma once
// Loads one log the way a viewer does: detect the format, create the
// matching reader, Read, and thread the mails when there are any. A log
// without mails gives the viewer's message "データがありません" on standard
// error and stays empty.
#include <memory>
#include <string>

#include "model/mailcut.h"

namespace cli {

enum class LoadOutcome {
    Loaded,         // log holds the file's mails in thread order (maybe none)
    CannotRead,     // missing, unreadable, not a regular file, or Read failed
    UnknownFormat,  // a readable regular file in neither log format
};

// Format detection with its two failures told apart: serch_log_type gives
// no_log_type for both, so a failed detection is CannotRead when the file
// cannot be opened as a regular file and UnknownFormat otherwise. On
// success sets log to a new, empty reader of the detected format.
LoadOutcome CreateReader(const std::string& path, std::unique_ptr<mailcut>& log);

// CreateReader, then Read and MakeThread as a viewer's LoadLog does.
LoadOutcome LoadLog(const std::string& path, std::unique_ptr<mailcut>& log);

// Reports a failed outcome for path on standard error and returns its exit code.
int ReportLoadFailure(const std::string& path, LoadOutcome outcome);

}  // namespace cli
