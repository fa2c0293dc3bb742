#pragma once
// The file list: one line per open log, in the order of the main window's
// viewer list. Ticks choose the logs a search covers; the selected line is
// the one the close command closes; a double-click brings its viewer up.
#include <vector>

#include <QMdiSubWindow>

class CheckListBox;
class TfrmView;

class TfrmFile : public QMdiSubWindow {
    Q_OBJECT
public:
    // window: the main window's viewer list, which line i belongs to.
    explicit TfrmFile(const std::vector<TfrmView*>& window, QWidget* parent = nullptr);

    // Appends an unticked line.
    void AddLine(const QString& text);
    // Deletes line i; afterwards no line is selected.
    void DeleteLine(int i);

    void CheckListDblClick();

    CheckListBox* CheckList;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    const std::vector<TfrmView*>& window_;
};

// The one file list, created right after the main window.
extern TfrmFile* frmFile;
