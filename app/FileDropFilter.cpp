#include "app/FileDropFilter.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include "platform/widgets/LongWork.h"

QStringList DroppedFiles(const QMimeData* data)
{
    QStringList paths;
    if (!data || !data->hasUrls())
        return paths;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    }
    return paths;
}

FileDropFilter::FileDropFilter(QWidget* window, OpenFunction open)
    : QObject(window), window_(window), open_(std::move(open))
{
    // Drags over parts of the window that take no drops themselves reach
    // the window (the nearest widget that does).
    window_->setAcceptDrops(true);
    QCoreApplication::instance()->installEventFilter(this);
}

FileDropFilter::~FileDropFilter()
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

bool FileDropFilter::Accept(QDropEvent* event)
{
    // While a modal box or dialog waits, the windows behind it take nothing.
    if (QApplication::activeModalWidget())
        return false;
    // Never a move: the program the files come from must not delete them.
    if (event->possibleActions() & Qt::CopyAction)
        event->setDropAction(Qt::CopyAction);
    else if (event->possibleActions() & Qt::LinkAction)
        event->setDropAction(Qt::LinkAction);
    else
        return false;
    event->accept();
    return true;
}

bool FileDropFilter::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != window_)
        return false;
    auto* drop = static_cast<QDropEvent*>(event);
    const QStringList paths = DroppedFiles(drop->mimeData());
    if (paths.isEmpty())
        return false;  // plain text and other drags go to the widget as before
    if (!Accept(drop)) {
        drop->ignore();
        return true;  // refused for the whole window, not opened as text by a child
    }
    if (type == QEvent::Drop)
        QTimer::singleShot(0, this, [this, paths] { OpenWhenIdle(paths); });
    return true;
}

void FileDropFilter::OpenWhenIdle(const QStringList& paths)
{
    // Work that started after the drop (a click that came with it) ends
    // first: the files open after it, one piece of work at a time.
    if (platform::LongWorkRunning())
        platform::AfterLongWork(this, [this, paths] { OpenWhenIdle(paths); });
    else
        open_(paths);
}
