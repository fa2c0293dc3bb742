#pragma once
// Qt's print dialog over a printer. Tests install a hook that answers it: it
// may set the printer up (a PDF file as its output) and accepts or cancels.
#include <functional>

class QPrinter;
class QWidget;

namespace platform {

using PrintDialogHook = std::function<bool(QPrinter& printer)>;

// Whether the user chose to print (the printer then set up as chosen).
bool RunPrintDialog(QWidget* parent, QPrinter& printer);

PrintDialogHook SetPrintDialogHook(PrintDialogHook hook);

}  // namespace platform
