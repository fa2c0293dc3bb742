/*
 * Reads each viewer from the View field of its open-log entry.
 */
#include "forms/ViewerList.h"

#include "forms/fViewer.h"

TfrmView* ViewerList::operator[](std::size_t i) const
{
    return static_cast<TfrmView*>(logs_[i].View);
}
