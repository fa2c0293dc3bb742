#pragma once
// The main window: a multiple-document frame holding the file list, one
// viewer per open log and the search result window. It keeps the registry
// of open logs (Window, mirrored line for line by the file list), runs the
// search commands and the help command.
#include <string>
#include <vector>

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QPixmap>
#include <QPointer>
#include <QStringList>
#include <QToolBar>
#include <QToolButton>

#include "forms/ViewerList.h"
#include "session/OpenLogs.h"

#include "model/SearchWords.h"
#include "settings/ColumnWidths.h"

class MailTreeView;
class MailPane;
class TfrmSerch;
class TfrmView;
class WindowMenu;

class TTavix : public QMainWindow {
    Q_OBJECT
public:
    explicit TTavix(QWidget* parent = nullptr);
    ~TTavix() override;

    // Opens a log: false (and nothing changes) when the file is already open
    // (under this path or another) or is in no known format. The log is not
    // read; its format detection, which reads a file of neither format to its
    // end, runs as long work (progress dialog, キャンセル refuses the file).
    bool AddFileName(const std::string& fileName);
    // As AddFileName, telling why a file is refused (Cancelled: the user
    // stopped the detection); for CannotRead, error (when given) receives
    // the system's text.
    session::OpenResult AddFile(const std::string& fileName, std::string* error = nullptr);
    // Closes log index with its viewer and file-list line; out of range does nothing.
    void CloseFile(int index);

    void menuFileOpenClick(QObject* Sender);
    // Opens files as the open command does with the files chosen in its
    // dialog (full paths, in order): each is added and read at once; each
    // refused one writes "Message 0" and shows its message box, the file
    // named on its second line.
    void OpenFiles(const QStringList& paths);
    // Opens the files of a drop as OpenFiles does, except that the refused
    // ones are told together, after the others: one box listing each with
    // its reason (not a log, already open, or the system's text).
    void OpenDroppedFiles(const QStringList& paths);
    // Opens the files named at start (full paths) after the stored list: as
    // OpenDroppedFiles, except that a file already open is not refused but
    // its viewer is brought up.
    void OpenNamedFiles(const QStringList& paths);
    void menuFileCloseClick(QObject* Sender);
    // Searches every ticked log for the word of the search box; the sender's
    // tag chooses the mode (0 new, 1 AND, 2 OR).
    void ToolButtonSerchClick(QObject* Sender);
    // The search itself, in mode, by the rule of 表示どおり検索.
    void RunSearch(SearchMode mode);
    // The rule in force: what the viewer shows (checked) or the bytes.
    SearchRule CurrentSearchRule() const;
    // 表示どおり検索 turned on or off (check box or menu): both show it and
    // the settings file keeps it.
    void SetShownSearch(bool shown);
    // Refills the result window from the hits of the ticked logs.
    void ShowSerchResult();
    // Opens the help page with the system's program for it, else in a
    // window of our own.
    void ToolButtonHelpClick();
    // Chooses the font of the section given by the sender's tag (0 file
    // list, 1 thread trees, 2 mail texts), stores it and applies it.
    void menuFontClick(QObject* Sender);
    // Gives the file list, every viewer and the result window the three
    // stored fonts.
    void SetFonts();
    // Gives every viewer and the result window the text choice of the view
    // menu (the decoded mail, or the body as stored).
    void SetStoredBody();
    // The mail pane of the active viewer or result window, or nullptr.
    MailPane* ActivePane() const;
    // Gives every tree the column widths (read from the settings file at the
    // first show, then the ones last dragged in any tree).
    void SetColumnWidths();
    // Fills the エクスポート menu from the active viewer or result window.
    void FillExportMenu();

    // Run once when the window is first shown, and when it is closed.
    void FormShow();
    void FormClose();

    session::OpenLogs Logs;         // the open logs in opening order
    ViewerList Window{Logs};        // owned viewers: Window[i] shows Logs[i]
    std::string IniFileName;        // full path of "Tavix.ini" (bytes of the path)
    TfrmSerch* SerchWindow = nullptr;
    settings::ColumnWidths ColumnWidths;  // one set for all trees
    SearchWords SerchWords;               // what the result window marks

    QMdiArea* MdiArea;
    std::vector<QPixmap> ImageList;
    QToolBar* ToolBar;
    QToolButton* ToolButtonOpen;
    QWidget* ToolButton2;
    QWidget* ToolButton3;
    QLineEdit* SerchEdit;
    QToolButton* ToolButtonNew;
    QToolButton* ToolButtonAnd;
    QToolButton* ToolButtonOr;
    QCheckBox* SearchShownCheck;  // 表示どおり検索
    QWidget* ToolButton1;
    QToolButton* ToolButtonHelp;
    QWidget* ToolButton4;
    QLabel* Infomation;

    QMenu* menuFile;
    QAction* menuFileOpen;
    QAction* menuFileClose;
    QAction* menuSerch;
    QMenu* menuView;
    QAction* menuViewSource;      // ソースを表示 (Ctrl+U)
    QAction* menuViewStoredBody;  // the body as stored, checkable
    QMenu* menuExport;            // エクスポート: the active pane's export menu, filled when opened
    QAction* menuViewShownSearch; // 表示どおり検索, checkable, as the check box
    QMenu* menuConfig;
    QMenu* menuFont;
    QAction* menuFontFile;
    QAction* menuFontThred;
    QAction* menuFontView;
    WindowMenu* menuWindow;  // cascade, tile, icons, the open windows
    QMenu* menuHelp;
    QAction* menuWeb;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateToolBar();
    void CreateMenus();
    QToolButton* AddToolButton(const char* name, int glyph, int tag, const QString& hint);
    QWidget* AddSeparator(const char* name, int width);
    // Adds and reads one file of a drop or of the start; a refused one goes
    // to refused as "path: reason".
    void OpenInto(const QString& path, QStringList& refused);
    // The one box for the refused files of a drop or of the start.
    void TellRefused(const QStringList& refused);
    // A width dragged in the tree goes to every tree.
    void FollowColumnDrags(MailTreeView* tree);

    QPointer<QWidget> helpWindow_;  // the help page when no program opens it
    bool shown_ = false;
    bool closeAfterWork_ = false;  // closing waits for the running work to stop
};

// The one main window.
extern TTavix* Tavix;
