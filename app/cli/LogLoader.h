#pragma once
// Opening and loading logs for the commands, through the same list of open
// logs the desktop program keeps, and the report of a log that is refused or
// cannot be read.
#include <string>

#include "session/OpenLogs.h"

namespace cli {

// Reports a refused open of path on standard error (nothing for Opened) and
// returns its exit code. A file that cannot be read is told with error
// after a last ": ".
int ReportRefused(const std::string& path, session::OpenResult result, const std::string& error);

// Opens path in logs and loads it as a viewer does (read, and thread when
// there are mails; a log without mails tells so on standard error). Returns
// -1 when the log is loaded, otherwise the exit code after the report.
int OpenAndLoad(session::OpenLogs& logs, const std::string& path);

}  // namespace cli
