#pragma once
// The help page in a window of our own, for when no program of the system
// opens it (no browser): a text browser showing the page, its images and
// links resolved relative to the page's folder, links to the web handed to
// the system. A missing page is said so in the window.
#include <QString>
#include <QWidget>

class QTextBrowser;

namespace platform {

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    // A top-level window (deleted with parent) showing the page at path.
    explicit HelpWindow(const QString& path, QWidget* parent = nullptr);

    QTextBrowser* Browser;
};

}  // namespace platform
