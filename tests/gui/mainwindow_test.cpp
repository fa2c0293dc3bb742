// The main window's controls, the help command and the standard error display.
#include <stdexcept>

#include <QFile>
#include <QImage>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocument>

#include "app/ToolGlyphs.h"
#include "app/fmain.h"
#include "forms/ffile.h"
#include "platform/widgets/ExecutableDir.h"
#include "platform/widgets/HelpFile.h"
#include "platform/widgets/HelpWindow.h"
#include "platform/widgets/ShellOpen.h"
#include "platform/widgets/Tag.h"
#include "tests/gui/GuiFixture.h"

using namespace guitest;

namespace {

// The text browsers in visible top-level windows other than the main window.
QList<QTextBrowser*> ShownBrowsers()
{
    // The main window is left out and hidden windows are skipped, so an empty result means no help
    // window is up. findChildren searches recursively, so a browser nested inside layouts is still
    // found.
    QList<QTextBrowser*> browsers;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window != Tavix && window->isVisible())
            browsers += window->findChildren<QTextBrowser*>();
    return browsers;
}

// Throws from its event handler, as an out-of-memory or a failed settings
// write would.
class Thrower : public QObject {
public:
    // Counts the User events that reached the handler. The test can then tell that both posted
    // events were delivered, even though each one threw.
    int handled = 0;
    bool event(QEvent* e) override
    {
        // Only QEvent::User throws. Every other event goes on to QObject::event, so the object
        // still handles timers and deferred deletion normally.
        if (e->type() == QEvent::User) {
            ++handled;
            // The test expects the error display to show this what() text unchanged, once per
            // throw.
            throw std::runtime_error("Tavix.ini に書き込めません");
        }
        return QObject::event(e);
    }
};

}  // namespace

// init builds a new main window for each slot and cleanup destroys it, so whatever one test leaves
// in Tavix or frmFile does not reach the next.
class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void init() { CreateMainWindow(); }
    void cleanup() { DestroyMainWindow(); }

    void captionsAndDesignBounds()
    {
        QCOMPARE(QApplication::applicationName(), QStringLiteral("TAVIX"));
        QCOMPARE(Tavix->windowTitle(), QStringLiteral("Tavix"));
        QCOMPARE(frmFile->windowTitle(), QStringLiteral("ﾌｧｲﾙ"));
        QVERIFY(frmFile->isVisible());
        // The file list must be a child of the main window's MDI area, not a separate top-level
        // window.
        QCOMPARE(frmFile->mdiArea(), Tavix->MdiArea);
        QCOMPARE(Tavix->Infomation->text(), QStringLiteral("Infomation"));
        QVERIFY(Tavix->SerchEdit->text().isEmpty());
        // IniFileName is a std::string, so it is converted before it is compared with the path
        // under SettingsDir.
        QCOMPARE(QString::fromStdString(Tavix->IniFileName), SettingsDir() + QStringLiteral("/Tavix.ini"));
    }

    void toolBarInOrder()
    {
        // In each entry, width is the expected pixel width and tag is the expected button tag. A
        // tag of -1 marks a widget whose tag, tool tip and height are not checked.
        struct Item {
            QWidget* widget;
            int width;
            int tag;
            QString hint;
        };
        // Entries run from left to right. The check box's expected width is read from the widget
        // itself, so only its parent and its place in the order are checked.
        const Item items[] = {
            {Tavix->ToolButtonOpen, 23, 0, QStringLiteral("ﾌｧｲﾙを開く")},
            {Tavix->ToolButton2, 8, -1, {}},
            {Tavix->ToolButton3, 26, -1, {}},
            {Tavix->SerchEdit, 121, -1, {}},
            {Tavix->ToolButtonNew, 23, 0, QStringLiteral("新規 検索")},
            {Tavix->ToolButtonAnd, 23, 1, QStringLiteral("AND 検索")},
            {Tavix->ToolButtonOr, 23, 2, QStringLiteral("OR 検索")},
            {Tavix->SearchShownCheck, Tavix->SearchShownCheck->width(), -1, {}},
            {Tavix->ToolButton1, 21, -1, {}},
            {Tavix->ToolButtonHelp, 23, 0, QStringLiteral("ﾍﾙﾌﾟ")},
            {Tavix->ToolButton4, 22, -1, {}},
            {Tavix->Infomation, 208, -1, {}},
        };
        QCOMPARE(Tavix->ToolBar->height(), 33);
        // Each widget must start strictly to the right of the one before. lastX starts at -1, so a
        // first widget at x 0 passes.
        int lastX = -1;
        for (const Item& item : items) {
            QCOMPARE(item.widget->parentWidget(), Tavix->ToolBar);
            QCOMPARE(item.widget->width(), item.width);
            QVERIFY2(item.widget->x() > lastX, qPrintable(item.widget->objectName()));
            lastX = item.widget->x();
            // Only tagged entries are buttons. The New, AND and OR buttons carry tags 0, 1 and 2,
            // while the open and help buttons both carry 0.
            if (item.tag >= 0) {
                QCOMPARE(platform::Tag(item.widget), item.tag);
                QCOMPARE(item.widget->toolTip(), item.hint);
                QCOMPARE(item.widget->height(), 22);
            }
        }
    }

    void glyphsAreEightDistinctPictures()
    {
        // ImageList.size() is a std::size_t, hence the typed literal. The loop below runs to
        // kToolGlyphCount instead.
        QCOMPARE(Tavix->ImageList.size(), std::size_t{8});
        for (int i = 0; i < kToolGlyphCount; ++i) {
            const QImage a = ToolGlyph(i).toImage();
            QCOMPARE(a.size(), QSize(16, 16));
            // A glyph counts as drawn when more than 20 of its 256 pixels have non-zero alpha.
            // This rejects a blank or nearly blank image.
            int painted = 0;
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x)
                    painted += qAlpha(a.pixel(x, y)) > 0;
            QVERIFY2(painted > 20, qPrintable(QString::number(i)));
            // Each glyph is compared with every earlier one, so any two equal pictures fail. For
            // example, glyph 3 is compared with glyphs 0, 1 and 2.
            for (int j = 0; j < i; ++j)
                QVERIFY(a != ToolGlyph(j).toImage());
        }
        // The open button's icon, rendered at 16x16, must match glyph 0. Both sides are converted
        // to ARGB32 first, so a difference in pixel format alone cannot make them unequal.
        const QImage openIcon = Tavix->ToolButtonOpen->icon().pixmap(16, 16).toImage();
        QCOMPARE(openIcon.convertToFormat(QImage::Format_ARGB32),
                 ToolGlyph(0).toImage().convertToFormat(QImage::Format_ARGB32));
    }

    void menusAsWritten()
    {
        const QList<QAction*> top = Tavix->menuBar()->actions();
        // The bar must hold exactly seven top-level entries, in this order.
        QCOMPARE(top.size(), 7);
        QCOMPARE(top[0]->text(), QStringLiteral("ﾌｧｲﾙ(&F)"));
        QCOMPARE(top[1], Tavix->menuSerch);
        QCOMPARE(top[1]->text(), QStringLiteral("検索(&S)"));
        // Search is a plain action on the bar, not a submenu, so its menu() is null.
        QVERIFY(top[1]->menu() == nullptr);
        QCOMPARE(top[2]->text(), QStringLiteral("表示(&V)"));  // its items: whole_mail_test
        QCOMPARE(Tavix->menuView->actions().size(), 4);  // and a separator before 表示どおり検索
        QCOMPARE(Tavix->menuView->actions()[0], Tavix->menuViewSource);
        QCOMPARE(Tavix->menuView->actions()[1], Tavix->menuViewStoredBody);
        QCOMPARE(Tavix->menuView->actions()[3], Tavix->menuViewShownSearch);
        QCOMPARE(Tavix->menuViewSource->text(), QStringLiteral("ソースを表示(&U)"));
        QCOMPARE(Tavix->menuViewSource->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_U));
        QCOMPARE(Tavix->menuViewStoredBody->text(), QStringLiteral("保存された本文を表示(&B)"));
        QVERIFY(Tavix->menuViewStoredBody->isCheckable() && !Tavix->menuViewStoredBody->isChecked());
        QCOMPARE(top[3], Tavix->menuExport->menuAction());  // its items: export_menu_test
        QCOMPARE(top[3]->text(), QStringLiteral("エクスポート(&E)"));
        QCOMPARE(top[4]->text(), QStringLiteral("設定(&C)"));
        QCOMPARE(top[5]->text(), QStringLiteral("ｳｨﾝﾄﾞｳ(&W)"));  // its items: window_menu_test
        QCOMPARE(top[6]->text(), QStringLiteral("ﾍﾙﾌﾟ(&H)"));
        // Whole action lists are compared, so an extra item or separator in the File menu fails
        // the test.
        QCOMPARE(Tavix->menuFile->actions(), (QList<QAction*>{Tavix->menuFileOpen, Tavix->menuFileClose}));
        QCOMPARE(Tavix->menuFileOpen->text(), QStringLiteral("ﾌｧｲﾙを開く(&O)"));
        QCOMPARE(Tavix->menuFileClose->text(), QStringLiteral("ﾌｧｲﾙを閉じる(&C)"));
        QCOMPARE(Tavix->menuConfig->actions(), QList<QAction*>{Tavix->menuFont->menuAction()});
        QCOMPARE(Tavix->menuFont->title(), QStringLiteral("ﾌｫﾝﾄ(&F)"));
        QCOMPARE(Tavix->menuFont->actions(),
                 (QList<QAction*>{Tavix->menuFontFile, Tavix->menuFontThred, Tavix->menuFontView}));
        QCOMPARE(Tavix->menuFontFile->text(), QStringLiteral("ﾌｧｲﾙ(&F)"));
        QCOMPARE(Tavix->menuFontThred->text(), QStringLiteral("ｽﾚｯﾄﾞ(&T)"));
        QCOMPARE(Tavix->menuFontView->text(), QStringLiteral("ﾋﾞｭ‐ﾜ(&V)"));
        // The three font items are told apart only by their tags, 0 to 2.
        QCOMPARE(platform::Tag(Tavix->menuFontFile), 0);
        QCOMPARE(platform::Tag(Tavix->menuFontThred), 1);
        QCOMPARE(platform::Tag(Tavix->menuFontView), 2);
        QCOMPARE(Tavix->menuHelp->actions(), QList<QAction*>{Tavix->menuWeb});
        QCOMPARE(Tavix->menuWeb->text(), QStringLiteral("TAVIX(&C)"));
        // These four actions must have no shortcut, unlike the Ctrl+U on the source view checked
        // above.
        for (QAction* a : {Tavix->menuFileOpen, Tavix->menuFileClose, Tavix->menuSerch, Tavix->menuWeb})
            QVERIFY(a->shortcut().isEmpty());
    }

    void helpOpensThePageBesideTheExecutable()
    {
        QStringList opened;
        // The hook receives each path the program asks the shell to open and reports success. The
        // test records the request and nothing is launched.
        platform::SetShellOpenHook([&opened](const QString& path) {
            opened.append(path);
            return true;
        });
        // The tool button and the help menu item must both ask for the same page.
        QTest::mouseClick(Tavix->ToolButtonHelp, Qt::LeftButton);
        Tavix->menuWeb->trigger();
        // The hook is removed before any comparison. A failing QCOMPARE returns at once, and
        // checking first would leave the hook installed.
        platform::SetShellOpenHook({});
        // ExecutableDir ends in a slash (checked below), so the file name is appended directly.
        const QString expected = platform::ExecutableDir() + QStringLiteral("Tavix.html");
        QCOMPARE(opened, (QStringList{expected, expected}));
        QVERIFY(platform::ExecutableDir().endsWith(QLatin1Char('/')));
        QVERIFY(ShownBrowsers().isEmpty());  // a program took it: no window of ours
    }

    void helpWithoutABrowserShowsThePageInAWindow()
    {
        // The page beside the test, as beside the program.
        QFile page(platform::HelpFilePath());
        // The expected title is read from the help file itself, so the test follows whatever the
        // page says.
        QVERIFY2(page.open(QIODevice::ReadOnly), qPrintable(page.fileName()));
        const QRegularExpressionMatch title =
            QRegularExpression(QStringLiteral("<title>([^<]+)</title>")).match(QString::fromUtf8(page.readAll()));
        QVERIFY(title.hasMatch());
        int tries = 0;
        // Returning false reports that no program took the page, which must make the command show
        // its own window.
        platform::SetShellOpenHook([&tries](const QString&) {
            ++tries;
            return false;  // no program opens it
        });
        QTest::mouseClick(Tavix->ToolButtonHelp, Qt::LeftButton);
        platform::SetShellOpenHook({});
        // The shell is asked once per click. Its refusal must not cause a second attempt.
        QCOMPARE(tries, 1);
        QList<QTextBrowser*> browsers = ShownBrowsers();
        QCOMPARE(browsers.size(), 1);
        // The title must appear both in the rendered text and as the window's title. On failure,
        // the first 200 characters are printed.
        QVERIFY2(browsers[0]->toPlainText().contains(title.captured(1)), qPrintable(browsers[0]->toPlainText().left(200)));
        QCOMPARE(browsers[0]->window()->windowTitle(), title.captured(1));

        // Asked again, the same window comes up.
        platform::SetShellOpenHook([](const QString&) { return false; });
        Tavix->menuWeb->trigger();
        platform::SetShellOpenHook({});
        // Equal lists mean the same QTextBrowser pointer is shown again and no second window was
        // opened.
        QCOMPARE(ShownBrowsers(), browsers);
    }

    void helpWindowFindsImagesBesideThePage()
    {
        QTemporaryDir dir;
        QImage picture(4, 3, QImage::Format_RGB32);
        picture.fill(Qt::red);
        // The picture is saved in the same folder as the page that refers to it by its bare name.
        QVERIFY(picture.save(dir.filePath("shot.png")));
        const QString path = WriteFile(dir, "Tavix.html",
                                       "<html><head><title>T</title></head><body><h1>Page</h1>"
                                       "<img src=\"shot.png\"></body></html>");
        platform::HelpWindow window(path);
        // The heading comes first in the plain text because the head's title is not rendered into
        // the body.
        QCOMPARE(window.Browser->toPlainText().left(4), QStringLiteral("Page"));
        // The resource is valid only if the relative src was resolved against the page's folder.
        // The 4x3 size proves it is the picture written above.
        const QVariant image =
            window.Browser->document()->resource(QTextDocument::ImageResource, QUrl(QStringLiteral("shot.png")));
        QVERIFY(image.isValid());
        QCOMPARE(image.value<QImage>().size(), QSize(4, 3));
    }

    void exceptionInAHandlerIsShownAndTheProgramGoesOn()
    {
        MessageRecorder messages;
        Thrower thrower;
        // The second event shows the event loop still delivers after the first handler threw.
        QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
        QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
        QCoreApplication::processEvents();
        QCOMPARE(thrower.handled, 2);
        QCOMPARE(messages.texts, (QStringList{QStringLiteral("Tavix.ini に書き込めません"),
                                              QStringLiteral("Tavix.ini に書き込めません")}));
        // And through the click handler of a button.
        QToolButton button;
        button.show();
        // A slot throwing bad_alloc must produce a fixed text rather than the exception's own
        // message.
        QObject::connect(&button, &QToolButton::clicked, &thrower, [] { throw std::bad_alloc(); });
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(messages.texts.size(), 3);
        QCOMPARE(messages.texts.last(), QStringLiteral("メモリが足りません"));
        // The window is still visible after three exceptions, so none of them ended the program.
        QVERIFY(Tavix->isVisible());
    }
};

TAVIX_GUI_TEST_MAIN(MainWindowTest)
#include "mainwindow_test.moc"
