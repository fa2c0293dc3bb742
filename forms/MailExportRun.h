#pragma once
// The windows' side of an export: where to (a folder for .eml files, a file
// for mbox and CSV), the export as long work with its progress dialog and
// Cancel, and what went wrong told in a box.
#include "export/ExportList.h"
#include "export/MailExport.h"

class QWidget;

namespace mailexport {

// Asks for the target and exports list's mails there. Nothing when the list
// is empty or the user cancels the dialog.
void RunExportCommand(QWidget* parent, const ExportList& list, Format format);

}  // namespace mailexport
