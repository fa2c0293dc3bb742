#pragma once
// The file list: one line per open log, drawn from the open-log list, so
// line i is entry i (and its viewer). Ticks choose the logs a search covers
// (a tick goes straight to the list); the selected line is the one the close
// command closes; a double-click brings its viewer up.
#include <QMdiSubWindow>

#include "session/OpenLogs.h"

class CheckListBox;
class QListWidgetItem;

class TfrmFile : public QMdiSubWindow {
    Q_OBJECT
public:
    explicit TfrmFile(session::OpenLogs& logs, QWidget* parent = nullptr);

    // Appends the line of the list's last entry: its file name and its tick.
    void AddLine(const QString& text);
    // Deletes line i (after its entry went); afterwards no line is selected.
    void DeleteLine(int i);

    void CheckListDblClick();

    CheckListBox* CheckList;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void LineChanged(QListWidgetItem* line);

    session::OpenLogs& logs_;
};

// The one file list, created right after the main window.
extern TfrmFile* frmFile;
