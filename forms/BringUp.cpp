/*
 * Restores, raises and activates an MDI child window; activation happens only inside an area.
 */
#include "forms/BringUp.h"

#include <QMdiArea>
#include <QMdiSubWindow>

void BringUp(QMdiSubWindow* window)
{
    window->showNormal();
    window->raise();
    if (QMdiArea* area = window->mdiArea())
        area->setActiveSubWindow(window);
}
