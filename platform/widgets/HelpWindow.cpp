/*
 * Builds a top-level window filled edge to edge by one text browser. The browser shows the page at
 * path, or a note that the page is missing, and the window takes the page's title.
 */
#include "platform/widgets/HelpWindow.h"

#include <QDir>
#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace platform {

HelpWindow::HelpWindow(const QString& path, QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("HelpWindow"));
    // Created without a parent; addWidget below reparents it to this window.
    Browser = new QTextBrowser;
    Browser->setObjectName(QStringLiteral("HelpBrowser"));
    // Links are handed to the system instead of being followed inside the browser.
    Browser->setOpenExternalLinks(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Browser);

    if (QFileInfo(path).isFile()) {
        // As a source, the page's relative names (images, other pages)
        // are found in its folder.
        Browser->setSource(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
    } else {
        // The missing path in native separators, followed by a Japanese note saying it does not
        // exist.
        Browser->setPlainText(QDir::toNativeSeparators(path) + QStringLiteral(" がありません"));
    }
    // The plain-text note, or a page without a title, leaves this empty, so the title falls back
    // to "TAVIX".
    const QString title = Browser->documentTitle();
    setWindowTitle(title.isEmpty() ? QStringLiteral("TAVIX") : title);
    resize(720, 560);
}

}  // namespace platform
