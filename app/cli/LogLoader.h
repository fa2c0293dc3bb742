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
    CannotRead,     // cannot be opened, not a regular file, or a read failed
    UnknownFormat,  // a readable regular file in neither log format
};

// Format detection with its two failures told apart (serch_log_type gives
// no_log_type for both). On success sets log to a new, empty reader of the
// detected format; on CannotRead sets error to the system's text for it.
LoadOutcome CreateReader(const std::string& path, std::unique_ptr<mailcut>& log, std::string& error);

// CreateReader, then Read and MakeThread as a viewer's LoadLog does. A Read
// that fails is CannotRead, with the system's text in error.
LoadOutcome LoadLog(const std::string& path, std::unique_ptr<mailcut>& log, std::string& error);

// Reports a failed outcome for path on standard error and returns its exit
// code. A file that cannot be read is told with error after a last ": ".
int ReportLoadFailure(const std::string& path, LoadOutcome outcome, const std::string& error);

}  // namespace cli
