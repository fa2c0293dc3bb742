// The thread-tree model shared by the viewer and the search result window:
// a flat list of rows whose first column draws the tree, with collapsing and
// expanding, and its view.
#include <QAbstractItemModelTester>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTest>

#include "forms/MailTreeDelegate.h"
#include "forms/MailTreeModel.h"
#include "forms/MailTreeView.h"
#include "model/TextArena.h"
#include "model/WorkBlocks.h"
#include "platform/core/WorkProgress.h"
#include "tests/gui/GuiFixture.h"

namespace {

// The bytes of the mails made here, kept for the whole test run.
TextArena& Texts()
{
    static TextArena texts;
    return texts;
}

std::vector<MailLoginfo> MailsOfDepths(const std::vector<int>& depths)
{
    std::vector<MailLoginfo> mails(depths.size());
    for (std::size_t i = 0; i < depths.size(); ++i) {
        mails[i].Depth = depths[i];
        mails[i].Subject = Texts().Keep("m" + std::to_string(i));
    }
    return mails;
}

std::vector<const MailLoginfo*> Pointers(const std::vector<MailLoginfo>& mails)
{
    std::vector<const MailLoginfo*> p;
    for (const MailLoginfo& m : mails)
        p.push_back(&m);
    return p;
}

// The shown rows: one "." per level, then the text read through data().
// Rows must show nodes in ascending order (node i is mail i).
QStringList Outline(const MailTreeModel& model)
{
    QStringList lines;
    int last = -1;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex index = model.index(row, 0);
        const int node = model.NodeIndex(index);
        if (node <= last)
            lines.append(QStringLiteral("node %1 out of order").arg(node));
        last = node;
        if (model.IndexOfNode(node) != index)
            lines.append(QStringLiteral("node %1 has no way back to its row").arg(node));
        lines.append(QString(index.data(MailTreeModel::LevelRole).toInt(), QLatin1Char('.')) +
                     index.data().toString());
    }
    return lines;
}

}  // namespace

class TreeModelTest : public QObject {
    Q_OBJECT
private slots:
    // The nodes of a long list are built in blocks with a report before each
    // (the load's bar moves; its cancel is heard), and a report that throws
    // stops the build, the model left as it was.
    void nodesBuiltInBlocksWithReports()
    {
        std::vector<int> depths(static_cast<std::size_t>(3 * kWorkBlock + 5));
        for (std::size_t i = 0; i < depths.size(); ++i)
            depths[i] = static_cast<int>(i % 4);
        const std::vector<MailLoginfo> mails = MailsOfDepths(depths);
        const std::uint64_t n = mails.size();

        std::vector<std::uint64_t> done;
        const MailTreeModel::Nodes nodes =
            MailTreeModel::BuildNodes(Pointers(mails), [&done, n](std::uint64_t units, std::uint64_t total) {
                QCOMPARE(total, 4 * n);
                done.push_back(units);
            });
        // Four passes of four blocks each, in order.
        QCOMPARE(done.size(), std::size_t{16});
        QVERIFY(std::is_sorted(done.begin(), done.end()));
        QCOMPARE(done.front(), std::uint64_t{0});
        QCOMPARE(done.back(), 3 * n + 3 * kWorkBlock);
        QCOMPARE(nodes.rows.NodeCount(), static_cast<std::int32_t>(n));
        QCOMPARE(nodes.rows.Level(7), 3);

        // As the load's progress sees it in its last stage.
        WorkProgress progress;
        progress.SetSteps(3);
        progress.StartStep(2, 0);
        std::vector<int> permille;
        const auto report = [&](std::uint64_t units, std::uint64_t total) {
            progress.StepTotal(total);
            progress.Advance(units);
            permille.push_back(progress.Permille());
            if (permille.size() == 6)
                progress.Cancel();  // heard at the next report
        };
        MailTreeModel model;
        const std::vector<MailLoginfo> shown = MailsOfDepths({0, 1});
        model.SetMails(Pointers(shown));
        QVERIFY_THROWS_EXCEPTION(WorkCancelled, MailTreeModel::BuildNodes(Pointers(mails), report));
        QCOMPARE(permille.size(), std::size_t{6});
        QVERIFY(permille.front() >= 666 && permille.back() < 1000);
        QVERIFY(std::adjacent_find(permille.begin(), permille.end(), std::greater_equal<int>()) == permille.end());
        QCOMPARE(model.NodeCount(), 2);
    }

    void levels_data()
    {
        QTest::addColumn<std::vector<int>>("depths");
        QTest::addColumn<QStringList>("outline");
        QTest::addColumn<QList<int>>("withChildren");
        QTest::newRow("one thread, depth 3") << std::vector<int>{0, 1, 2, 3}
                                             << QStringList{"m0", ".m1", "..m2", "...m3"} << QList<int>{0, 1, 2};
        QTest::newRow("siblings") << std::vector<int>{0, 1, 1, 0} << QStringList{"m0", ".m1", ".m2", "m3"}
                                  << QList<int>{0};
        QTest::newRow("back up two levels") << std::vector<int>{0, 1, 2, 1, 0, 1}
                                            << QStringList{"m0", ".m1", "..m2", ".m3", "m4", ".m5"}
                                            << QList<int>{0, 1, 4};
        // More than one level deeper than the mail before: the child of
        // that mail; every mail keeps its own node in order.
        QTest::newRow("jump of three") << std::vector<int>{0, 3, 3, 1}
                                       << QStringList{"m0", ".m1", "..m2", ".m3"} << QList<int>{0, 1};
        QTest::newRow("jump after back up") << std::vector<int>{0, 1, 0, 5, 2, 0}
                                            << QStringList{"m0", ".m1", "m2", ".m3", "..m4", "m5"}
                                            << QList<int>{0, 2, 3};
        QTest::newRow("first mail deep") << std::vector<int>{2, 0} << QStringList{"m0", "m1"} << QList<int>{};
        QTest::newRow("negative depth") << std::vector<int>{0, 1, -4} << QStringList{"m0", ".m1", "m2"}
                                        << QList<int>{0};
        QTest::newRow("empty") << std::vector<int>{} << QStringList{} << QList<int>{};
    }
    void levels()
    {
        QFETCH(std::vector<int>, depths);
        QFETCH(QStringList, outline);
        QFETCH(QList<int>, withChildren);
        const std::vector<MailLoginfo> mails = MailsOfDepths(depths);
        MailTreeModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.SetMails(Pointers(mails));
        QCOMPARE(Outline(model), outline);
        QCOMPARE(model.NodeCount(), static_cast<int>(mails.size()));
        for (int i = 0; i < model.NodeCount(); ++i) {
            QCOMPARE(model.Mail(i), &mails[static_cast<std::size_t>(i)]);
            QCOMPARE(model.NodeIndex(model.IndexOfNode(i)), i);
            QCOMPARE(model.IndexOfNode(i).row(), i);  // all expanded: row i is node i
            QCOMPARE(model.NodeHasChildren(i), withChildren.contains(i));
            QVERIFY(model.IsExpanded(i));
            // Nothing is nested in the model itself.
            QCOMPARE(model.rowCount(model.IndexOfNode(i)), 0);
            QVERIFY(!static_cast<const QAbstractItemModel&>(model).parent(model.IndexOfNode(i)).isValid());
        }
        QVERIFY(!model.IndexOfNode(model.NodeCount()).isValid());
        QVERIFY(!model.IndexOfNode(-1).isValid());
    }

    void texts_data()
    {
        QTest::addColumn<QByteArray>("subject");
        QTest::addColumn<QString>("text");
        QTest::newRow("empty subject") << QByteArray() << QStringLiteral("non-title");
        QTest::newRow("leading blanks and tabs") << QByteArray(" \t  Re: x") << QStringLiteral("Re: x");
        QTest::newRow("blanks only") << QByteArray("   ") << QString();
        QTest::newRow("trailing blank kept") << QByteArray("a ") << QStringLiteral("a ");
        QTest::newRow("Shift-JIS") << QByteArray(guitest::Sjis("表示ソフト").c_str()) << QStringLiteral("表示ソフト");
        QTest::newRow("half-width katakana") << QByteArray("\xCC\xA7\xB2\xD9") << QStringLiteral("ﾌｧｲﾙ");
        QTest::newRow("full-width space is no blank")
            << QByteArray("\x81\x40x") << QStringLiteral("\u3000x");
        QTest::newRow("undecodable byte") << QByteArray("a\xFF" "b") << QStringLiteral("a\uFFFDb");
        QTest::newRow("cut-off lead byte") << QByteArray("ab\x95") << QStringLiteral("ab\uFFFD");
        QTest::newRow("line break cut") << QByteArray("a\nb") << QStringLiteral("a");
        // Encoded words as lenient readers read them, and as the header block.
        QTest::newRow("padding too long") << QByteArray("=?UTF-8?B?5pel5pys==?=") << QStringLiteral("日本");
        QTest::newRow("8-bit bytes in a Q word")
            << QByteArray("=?Shift_JIS?Q?\x93\xFA\x96{?=") << QStringLiteral("日本");
    }
    void senders_data()
    {
        QTest::addColumn<QByteArray>("from");
        QTest::addColumn<QString>("text");
        QTest::newRow("phrase") << QByteArray(" \"Yamada Taro\" <yamada@example.jp>") << QStringLiteral("Yamada Taro");
        QTest::newRow("name in two words")
            << QByteArray("=?iso-8859-1?Q?J=FCrgen?= =?iso-8859-1?Q?_Schm=FCrgen?= <j@example.com>")
            << QStringLiteral("Jürgen Schmürgen");
        QTest::newRow("name and address in one word")
            << QByteArray("=?UTF-8?B?5bGx55SwIOWkqumDjiA8dGFyb0BleGFtcGxlLmpwPg==?=") << QStringLiteral("山田 太郎");
        QTest::newRow("two addresses") << QByteArray("a@example.com, b@example.com") << QStringLiteral("a@example.com");
        QTest::newRow("Notes name")
            << QByteArray("Taro Yamada/Sales/Example@Example") << QStringLiteral("Taro Yamada/Sales/Example@Example");
    }
    void senders()
    {
        QFETCH(QByteArray, from);
        QFETCH(QString, text);
        std::vector<MailLoginfo> mails(1);
        mails[0].From = Texts().Keep(std::string_view(from.constData(), static_cast<std::size_t>(from.size())));
        mails[0].Subject = "s";
        MailTreeModel model;
        model.SetMails(Pointers(mails));
        QCOMPARE(model.index(0, MailTreeModel::FromColumn).data().toString(), text);
    }
    void texts()
    {
        QFETCH(QByteArray, subject);
        QFETCH(QString, text);
        std::vector<MailLoginfo> mails(2);
        mails[0].Subject = Texts().Keep(std::string_view(subject.constData(), static_cast<std::size_t>(subject.size())));
        mails[1].Subject = "next";
        MailTreeModel model;
        model.SetMails(Pointers(mails));
        QCOMPARE(model.index(0, 0).data().toString(), text);
        QCOMPARE(model.NodeText(0), text);
        // A fresh decoder per node: a cut-off lead byte never eats the next text.
        QCOMPARE(model.index(1, 0).data().toString(), QStringLiteral("next"));
    }

    void collapseHidesDescendantsAndExpandBringsBackTheirState()
    {
        //  m0            m5
        //   m1  (m2 m3)   m6
        //   m4
        const std::vector<MailLoginfo> mails = MailsOfDepths({0, 1, 2, 2, 1, 0, 1});
        MailTreeModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.SetMails(Pointers(mails));

        model.SetExpanded(1, false);
        QCOMPARE(Outline(model), (QStringList{"m0", ".m1", ".m4", "m5", ".m6"}));
        QVERIFY(!model.IsExpanded(1));
        QVERIFY(!model.IndexOfNode(2).isValid());
        QCOMPARE(model.IndexOfNode(5).row(), 3);

        model.SetExpanded(0, false);
        QCOMPARE(Outline(model), (QStringList{"m0", "m5", ".m6"}));
        model.SetExpanded(1, true);  // hidden under m0: shows nothing yet
        QCOMPARE(Outline(model), (QStringList{"m0", "m5", ".m6"}));
        model.SetExpanded(1, false);
        model.SetExpanded(0, true);  // m1 comes back collapsed, as it was left
        QCOMPARE(Outline(model), (QStringList{"m0", ".m1", ".m4", "m5", ".m6"}));
        model.SetExpanded(1, true);
        QCOMPARE(Outline(model), (QStringList{"m0", ".m1", "..m2", "..m3", ".m4", "m5", ".m6"}));

        // Leaves and repeated calls change nothing.
        model.SetExpanded(2, false);
        model.SetExpanded(0, true);
        QCOMPARE(model.rowCount(), 7);
        QVERIFY(model.IsExpanded(2));

        // A new list starts expanded.
        model.SetExpanded(5, false);
        model.SetMails(Pointers(mails));
        QCOMPARE(model.rowCount(), 7);
    }

    void resetKeepsTheTesterHappy()
    {
        std::vector<MailLoginfo> first = MailsOfDepths({0, 1, 2, 1, 0, 1, 1});
        std::vector<MailLoginfo> second = MailsOfDepths({0, 0, 1});
        MailTreeModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        MailTreeView view(19);
        view.setModel(&model);
        model.SetMails(Pointers(first));
        QCOMPARE(Outline(model).size(), 7);
        model.SetExpanded(0, false);
        model.SetMails(Pointers(second));
        QCOMPARE(Outline(model), (QStringList{"m0", "m1", ".m2"}));
        model.Clear();
        QCOMPARE(model.rowCount(), 0);
        QVERIFY(!model.IndexOfNode(0).isValid());
    }

    void largeTreeHasEveryMailInOrder()
    {
        // Threads of 1 to 50 mails, some going 30 levels deep.
        std::vector<int> depths;
        for (int t = 0; depths.size() < 100000; ++t) {
            const int size = 1 + t % 50;
            for (int k = 0; k < size; ++k)
                depths.push_back(t % 3 == 0 ? std::min(k, 30) : (k == 0 ? 0 : 1 + (k + 1) % 2));
        }
        const std::vector<MailLoginfo> mails = MailsOfDepths(depths);
        MailTreeModel model;
        model.SetMails(Pointers(mails));
        QCOMPARE(model.rowCount(), static_cast<int>(depths.size()));
        bool inOrder = true;
        for (int row = 0; row < model.rowCount(); ++row) {
            const int node = model.NodeIndex(model.index(row, 0));
            inOrder = inOrder && node == row && model.NodeLevel(node) == depths[static_cast<std::size_t>(row)];
        }
        QVERIFY(inOrder);
    }

    void markClickCollapsesAndKeysWalkTheTree()
    {
        const std::vector<MailLoginfo> mails = MailsOfDepths({0, 1, 2, 1, 0});
        MailTreeModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        MailTreeView view(19);
        view.setModel(&model);
        model.SetMails(Pointers(mails));
        view.resize(300, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        int clicks = 0;
        connect(&view, &MailTreeView::ClickedAnywhere, this, [&clicks] { ++clicks; });

        // The mark of m1 sits one step in, before its text.
        const QRect mark = view.MarkRect(1);
        QCOMPARE(mark.left(), view.visualRect(model.IndexOfNode(1)).left() + 19);
        QCOMPARE(mark.width(), 19);
        QVERIFY(view.MarkRect(2).isValid());  // a leaf's place, though no mark is drawn

        guitest::ClickNode(&view, 4);
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, mark.center());
        QCOMPARE(guitest::TreeLines(&view), (QStringList{"m0", ".m1", ".m3", "m4"}));
        QCOMPARE(model.NodeIndex(view.currentIndex()), 4);  // the mark does not select
        QCOMPARE(clicks, 2);
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, mark.center());
        QCOMPARE(model.rowCount(), 5);

        // A selected node that would be hidden hands its selection up.
        guitest::ClickNode(&view, 2);
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.MarkRect(0).center());
        QCOMPARE(guitest::TreeLines(&view), (QStringList{"m0", "m4"}));
        QCOMPARE(model.NodeIndex(view.currentIndex()), 0);
        QCOMPARE(view.selectionModel()->selectedRows().size(), 1);

        // Right expands, Right again goes to the first child, Left goes up
        // from a leaf and collapses an expanded node.
        QTest::keyClick(&view, Qt::Key_Right);
        QCOMPARE(model.rowCount(), 5);
        QTest::keyClick(&view, Qt::Key_Right);
        QCOMPARE(model.NodeIndex(view.currentIndex()), 1);
        QTest::keyClick(&view, Qt::Key_Down);
        QTest::keyClick(&view, Qt::Key_Left);
        QCOMPARE(model.NodeIndex(view.currentIndex()), 1);
        QTest::keyClick(&view, Qt::Key_Left);
        QVERIFY(!model.IsExpanded(1));
        QTest::keyClick(&view, Qt::Key_Plus);
        QVERIFY(model.IsExpanded(1));
        QTest::keyClick(&view, Qt::Key_Minus);
        QVERIFY(!model.IsExpanded(1));

        // A double-click on a node with children toggles it too.
        const QRect text = view.visualRect(model.IndexOfNode(0));
        guitest::DoubleClick(view.viewport(), QPoint(text.left() + 60, text.center().y()));
        QCOMPARE(guitest::TreeLines(&view), (QStringList{"m0", "m4"}));
    }

    void deepRowsStayWithinAThirdOfTheSubjectColumn_data()
    {
        QTest::addColumn<int>("subjectWidth");
        QTest::newRow("default") << 320;
        QTest::newRow("wide") << 900;
        QTest::newRow("narrow") << 40;
    }
    void deepRowsStayWithinAThirdOfTheSubjectColumn()
    {
        // A chain 400 deep in a 700-pixel view: the subject column keeps the
        // width it was given, every row's sender and date columns lie inside
        // the view, and no row's text starts further in than a third of the
        // subject column; a row drawn shallower than it is shows its level.
        QFETCH(int, subjectWidth);
        std::vector<int> depths(400);
        for (std::size_t i = 0; i < depths.size(); ++i)
            depths[i] = static_cast<int>(i);
        const std::vector<MailLoginfo> mails = MailsOfDepths(depths);
        MailTreeModel model;
        MailTreeView view(19);
        view.setModel(&model);
        view.SetColumnWidths({subjectWidth, 120, 140});
        view.resize(subjectWidth + 120 + 140 + 40, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        model.SetMails(Pointers(mails));
        QCOMPARE(view.columnWidth(0), subjectWidth);
        QCOMPARE(view.horizontalScrollBar()->maximum(), 0);

        const auto* delegate = qobject_cast<const MailTreeDelegate*>(view.itemDelegate());
        QVERIFY(delegate);
        // The mark's own step stays even in a column narrower than three steps.
        const int third = subjectWidth / 3;
        const int lead = std::max(third, 19);
        const int deepest = delegate->DeepestIndentedLevel(subjectWidth);
        QVERIFY((deepest + 1) * 19 <= lead);
        QVERIFY((deepest + 2) * 19 > third);
        for (const int node : {0, deepest, deepest + 1, 399}) {
            view.scrollTo(model.IndexOfNode(node));
            const QRect cell = view.visualRect(model.IndexOfNode(node));
            const QRect mark = view.MarkRect(node);
            QCOMPARE(mark.left() - cell.left(), std::min(node, deepest) * 19);
            QVERIFY2(mark.right() + 1 - cell.left() <= lead, qPrintable(QString::number(node)));
            QCOMPARE(delegate->DepthText(cell, node),
                     node > deepest ? QStringLiteral("›%1").arg(node) : QString());
        }

        // Drawn: the level's digits stand between the mark and the text of
        // the deepest row, where a row at the deepest indentation shows
        // nothing.
        view.scrollToBottom();
        const QImage image = view.viewport()->grab().toImage();
        auto inkAfterMark = [&](int node) {
            const QRect mark = view.MarkRect(node);
            const QRgb base = image.pixel(mark.right() + 1, mark.top());
            int ink = 0;
            for (int x = mark.right() + 1; x < mark.right() + 1 + view.fontMetrics().horizontalAdvance(QStringLiteral("›3")); ++x)
                for (int y = mark.top() + 1; y < mark.bottom(); ++y)
                    ink += image.pixel(x, y) != base;
            return ink;
        };
        QVERIFY(inkAfterMark(399) > 0);
        view.scrollToTop();
        if (deepest > 0 && view.visualRect(model.IndexOfNode(deepest)).bottom() < view.viewport()->height()) {
            const QImage top = view.viewport()->grab().toImage();
            const QRect mark = view.MarkRect(deepest);
            bool blank = true;
            for (int x = mark.right() + 1; x < mark.right() + 4; ++x)
                for (int y = mark.top() + 1; y < mark.bottom(); ++y)
                    blank = blank && top.pixel(x, y) == top.pixel(mark.right() + 1, mark.top());
            QVERIFY(blank);
        }
    }

    void selectedRowColoursItsIndentation_data()
    {
        QTest::addColumn<int>("node");
        QTest::newRow("root") << 0;
        QTest::newRow("level 2") << 2;
        QTest::newRow("drawn shallower") << 30;
    }
    void selectedRowColoursItsIndentation()
    {
        // The selection's colour covers the row's indentation and mark as it
        // covers the date column; the row below keeps the plain background.
        QFETCH(int, node);
        std::vector<int> depths(40);
        for (std::size_t i = 0; i < depths.size(); ++i)
            depths[i] = static_cast<int>(i);
        const std::vector<MailLoginfo> mails = MailsOfDepths(depths);
        MailTreeModel model;
        MailTreeView view(19);
        view.setModel(&model);
        model.SetMails(Pointers(mails));
        view.resize(700, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        guitest::ClickNode(&view, node);
        QCOMPARE(model.NodeIndex(view.currentIndex()), node);

        const QImage image = view.viewport()->grab().toImage();
        const QRect cell = view.visualRect(model.IndexOfNode(node));
        const int y = cell.top() + 2;  // above the text and the mark, inside the focus frame
        const QRgb selected = image.pixel(view.visualRect(model.index(model.IndexOfNode(node).row(), 2)).right() - 2, y);
        QString stray;
        for (int x = cell.left() + 1; x <= view.MarkRect(node).right(); ++x)
            if (image.pixel(x, y) != selected && stray.isEmpty())
                stray = QStringLiteral("x %1 of %2: %3 not %4").arg(x).arg(cell.width()).arg(image.pixel(x, y), 0, 16).arg(selected, 0, 16);
        QCOMPARE(stray, QString());
        const QRect below = view.visualRect(model.IndexOfNode(node + 1));
        QVERIFY(image.pixel(below.left() + 1, below.top() + 1) != selected);
    }

    void deepChainIsAFlatList()
    {
        // One chain 200,000 deep: the model and the view stay flat, and the
        // indentation stops growing within a third of the subject column.
        std::vector<int> depths(200000);
        for (std::size_t i = 0; i < depths.size(); ++i)
            depths[i] = static_cast<int>(i);
        const std::vector<MailLoginfo> mails = MailsOfDepths(depths);
        MailTreeModel model;
        MailTreeView view(19);
        view.setModel(&model);
        view.resize(400, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        model.SetMails(Pointers(mails));
        QCOMPARE(model.rowCount(), 200000);
        QCOMPARE(model.NodeLevel(199999), 199999);
        QCOMPARE(model.ParentNode(199999), 199998);

        const int last = 199999;
        view.scrollTo(model.IndexOfNode(last));
        view.viewport()->repaint();
        // 320 pixels: levels 0 to 4 are indented (text 5 steps, 95 pixels in).
        QCOMPARE(view.columnWidth(0), 320);
        const int cellLeft = view.visualRect(model.IndexOfNode(last)).left();
        QCOMPARE(view.MarkRect(last).left() - cellLeft, 4 * 19);
        QCOMPARE(view.MarkRect(4).left() - view.visualRect(model.IndexOfNode(4)).left(), 4 * 19);
        QCOMPARE(view.MarkRect(3).left() - view.visualRect(model.IndexOfNode(3)).left(), 3 * 19);

        guitest::ClickNode(&view, last);
        QCOMPARE(model.NodeIndex(view.currentIndex()), last);
        view.SetNodeExpanded(0, false);
        QCOMPARE(model.rowCount(), 1);
        QCOMPARE(model.NodeIndex(view.currentIndex()), 0);
        view.SetNodeExpanded(0, true);
        QCOMPARE(model.rowCount(), 200000);
        QCOMPARE(model.NodeIndex(model.index(199999, 0)), 199999);
    }
};

TAVIX_GUI_TEST_MAIN(TreeModelTest)
#include "tree_model_test.moc"
