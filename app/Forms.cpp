#include "app/Forms.h"

#include <QMdiArea>

#include "app/fmain.h"
#include "forms/ffile.h"

void CreateForms()
{
    Tavix = new TTavix;
    frmFile = new TfrmFile(Tavix->Logs);
    Tavix->MdiArea->addSubWindow(frmFile);
    frmFile->show();
}

void DestroyForms()
{
    // The file list is a child of the main window and goes with it.
    delete Tavix;
    Tavix = nullptr;
    frmFile = nullptr;
}
