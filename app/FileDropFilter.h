#pragma once
// Files dropped anywhere on a window open as if chosen in the open dialog.
// The filter watches the drags over every widget of that window, including
// the children that take drops of their own (text views, trees, the search
// box): a drag that carries local files is taken here, so no child swallows
// it, while any other drag (plain text into the search box) goes on as
// before. The files are handed over after the drop has finished, so the
// program that the drag came from never waits for a message box.
#include <functional>

#include <QObject>
#include <QStringList>

class QDropEvent;
class QMimeData;
class QWidget;

// The local files of a drag, as full paths in the order the drag lists them.
QStringList DroppedFiles(const QMimeData* data);

class FileDropFilter : public QObject {
    Q_OBJECT
public:
    using OpenFunction = std::function<void(const QStringList& paths)>;

    // Watches the widgets of window (which must outlive the filter; the
    // filter is its child) and hands the files of each drop to open.
    FileDropFilter(QWidget* window, OpenFunction open);
    ~FileDropFilter() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Accepts a file drag as a copy (or a link); false when the window may
    // not take it now, or the drag offers neither.
    static bool Accept(QDropEvent* event);
    void OpenWhenIdle(const QStringList& paths);

    QWidget* window_;
    OpenFunction open_;
};
