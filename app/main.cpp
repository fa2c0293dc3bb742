// Tavix: a viewer for mail log files.
#include "app/Forms.h"
#include "app/TavixApplication.h"
#include "app/fmain.h"
#include "platform/widgets/MessageBox.h"

int main(int argc, char** argv)
{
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
