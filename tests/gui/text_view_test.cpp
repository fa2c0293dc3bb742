// The text pane: lines, decoding, long lines, selection and copy.
#include <QApplication>
#include <QClipboard>
#include <QScrollBar>
#include <QTest>

#include "forms/MailTextView.h"
#include "tests/gui/GuiFixture.h"

using namespace guitest;

class TextViewTest : public QObject {
    Q_OBJECT
private slots:
    void linesAndText_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("text");
        // Empty bytes give no lines at all, while a line feed at the end gives one more, empty
        // line: "a\nb\n" has three.
        QTest::newRow("empty") << QByteArray() << QStringList{} << QString();
        QTest::newRow("no line feed") << QByteArray("abc") << QStringList{"abc"} << QStringLiteral("abc");
        QTest::newRow("line feed at end") << QByteArray("a\nb\n") << QStringList{"a", "b", ""}
                                          << QStringLiteral("a\nb\n");
        QTest::newRow("blank lines") << QByteArray("\n\nx") << QStringList{"", "", "x"} << QStringLiteral("\n\nx");
        // Sjis turns the text into Shift-JIS bytes, the encoding the view decodes.
        QTest::newRow("Shift-JIS") << QByteArray(Sjis("本文\n表示ソフト").c_str())
                                   << QStringList{"本文", "表示ソフト"} << QStringLiteral("本文\n表示ソフト");
        // Each line is decoded on its own: a cut-off lead byte before a line
        // feed is one replacement character and does not eat the line feed.
        QTest::newRow("cut-off lead byte") << QByteArray("a\x95\nb") << QStringList{"a\uFFFD", "b"}
                                           << QStringLiteral("a\uFFFD\nb");
        // Neither byte starts a valid character here, so each becomes its own replacement
        // character.
        QTest::newRow("undecodable") << QByteArray("\xFF\xFE") << QStringList{"\uFFFD\uFFFD"}
                                     << QStringLiteral("\uFFFD\uFFFD");
    }
    void linesAndText()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        QFETCH(QString, text);
        MailTextView view;
        view.SetBytes(bytes.toStdString());
        QCOMPARE(view.LineCount(), static_cast<int>(lines.size()));
        for (int i = 0; i < lines.size(); ++i)
            QCOMPARE(view.LineText(i), lines[i]);
        QCOMPARE(view.Text(), text);
    }

    void longLinesAreCutBetweenCharacters()
    {
        // One odd byte first, then double-byte characters: a cut at every
        // kMaxLineBytes would split a character.
        std::string bytes = "x";
        const std::string hyo = Sjis("表");
        // Each round adds two bytes to a start of one, so the size stays odd and ends at least 3 ×
        // kMaxLineBytes.
        while (bytes.size() < 3 * MailTextView::kMaxLineBytes)
            bytes += hyo;
        bytes += "\nend";
        MailTextView view;
        view.SetBytes(bytes);
        // The long line is cut into four pieces, and "end" is the fifth line.
        QCOMPARE(view.LineCount(), 5);
        QString joined;
        for (int i = 0; i < 4; ++i) {
            QVERIFY(!view.LineText(i).contains(QChar(QChar::ReplacementCharacter)));
            joined += view.LineText(i);
        }
        // The byte count is 1 for "x", 2 for each 表 and 4 for "\nend", so (size − 5) / 2 is the
        // number of 表 characters.
        QCOMPARE(joined, QString::fromStdString("x") + QString((bytes.size() - 5) / 2, QChar(0x8868)));
        QCOMPARE(view.LineText(4), QStringLiteral("end"));
        // Text() joins the pieces with no line feed between them, so the cuts only change how the
        // line is shown.
        QCOMPARE(view.Text(), joined + QStringLiteral("\nend"));
    }

    void mouseSelectionCopies()
    {
        MailTextView view;
        view.resize(400, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.SetBytes(Sjis("一行目です\n二行目です\n三行目"));
        const int lh = QFontMetrics(view.font()).lineSpacing();
        QWidget* vp = view.viewport();
        // From the start of line 0 to the middle of line 1.
        QTest::mousePress(vp, Qt::LeftButton, {}, QPoint(1, lh / 2));
        // The move is built by hand so that it carries the held left button, which the view's drag
        // selection follows.
        QMouseEvent move(QEvent::MouseMove, QPointF(vp->width() - 1, lh + lh / 2), vp->mapToGlobal(QPointF(vp->width() - 1, lh + lh / 2)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(vp, &move);
        QTest::mouseRelease(vp, Qt::LeftButton, {}, QPoint(vp->width() - 1, lh + lh / 2));
        QCOMPARE(view.SelectedText(), QStringLiteral("一行目です\n二行目です"));
        QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("一行目です\n二行目です"));
        view.SelectAll();
        QCOMPARE(view.SelectedText(), QStringLiteral("一行目です\n二行目です\n三行目"));
        // New bytes clear the old selection.
        view.SetBytes("new");
        QVERIFY(view.SelectedText().isEmpty());
    }

    void newTextShowsFromTheTop()
    {
        MailTextView view;
        view.resize(300, 200);
        view.show();
        std::string many;
        for (int i = 0; i < 500; ++i)
            many += "line " + std::to_string(i) + " with some words to make it wide enough for scrolling\n";
        view.SetBytes(many);
        view.verticalScrollBar()->setValue(300);
        view.horizontalScrollBar()->setValue(view.horizontalScrollBar()->maximum());
        // The lines are wider than the view, so the horizontal reset checked below is a real
        // change.
        QVERIFY(view.horizontalScrollBar()->maximum() > 0);
        QCOMPARE(view.FirstVisibleLine(), 300);
        // Even the same bytes again bring both scroll bars back to the start.
        view.SetBytes(many);
        QCOMPARE(view.FirstVisibleLine(), 0);
        QCOMPARE(view.horizontalScrollBar()->value(), 0);
    }
};

TAVIX_GUI_TEST_MAIN(TextViewTest)
#include "text_view_test.moc"
