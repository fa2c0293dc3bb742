// Tavix: a viewer for mail log files.
#include "app/Forms.h"
#include "app/TavixApplication.h"
#include "app/fmain.h"
#include "platform/core/HugePageHeap.h"
#include "platform/widgets/MessageBox.h"

int main(int argc, char** argv)
{
    // Large logs put gigabytes of small strings on the heap: ask for huge pages.
    platform::RestartWithHugePageHeap(argv);
    TavixApplication app(argc, argv);
    platform::RouteModelMessagesToMessageBox();
    try {
        CreateForms();
        Tavix->show();
        app.exec();
    } catch (...) {
        TavixApplication::ShowException();
    }
    DestroyForms();
    return 0;
}
