// The thread-tree model shared by the viewer and the search result window.
#include <QAbstractItemModelTester>
#include <QTest>
#include <QTreeView>

#include "forms/MailTreeModel.h"
#include "model/TextArena.h"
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

// Depth-first walk: checks that node i is mail i and returns the outline.
QStringList Outline(const MailTreeModel& model)
{
    QStringList lines;
    int expected = 0;
    std::function<void(const QModelIndex&, int)> walk = [&](const QModelIndex& parent, int level) {
        for (int row = 0; row < model.rowCount(parent); ++row) {
            const QModelIndex index = model.index(row, 0, parent);
            if (model.NodeIndex(index) != expected)
                lines.append(QStringLiteral("node %1 out of order").arg(model.NodeIndex(index)));
            ++expected;
            lines.append(QString(level, QLatin1Char('.')) + index.data().toString());
            walk(index, level + 1);
        }
    };
    walk(QModelIndex(), 0);
    return lines;
}

}  // namespace

class TreeModelTest : public QObject {
    Q_OBJECT
private slots:
    void levels_data()
    {
        QTest::addColumn<std::vector<int>>("depths");
        QTest::addColumn<QStringList>("outline");
        QTest::newRow("one thread, depth 3") << std::vector<int>{0, 1, 2, 3}
                                             << QStringList{"m0", ".m1", "..m2", "...m3"};
        QTest::newRow("siblings") << std::vector<int>{0, 1, 1, 0} << QStringList{"m0", ".m1", ".m2", "m3"};
        QTest::newRow("back up two levels") << std::vector<int>{0, 1, 2, 1, 0, 1}
                                            << QStringList{"m0", ".m1", "..m2", ".m3", "m4", ".m5"};
        // More than one level deeper than the mail before: the child of
        // that mail; every mail keeps its own node in order.
        QTest::newRow("jump of three") << std::vector<int>{0, 3, 3, 1}
                                       << QStringList{"m0", ".m1", "..m2", ".m3"};
        QTest::newRow("jump after back up") << std::vector<int>{0, 1, 0, 5, 2, 0}
                                            << QStringList{"m0", ".m1", "m2", ".m3", "..m4", "m5"};
        QTest::newRow("first mail deep") << std::vector<int>{2, 0} << QStringList{"m0", "m1"};
        QTest::newRow("negative depth") << std::vector<int>{0, 1, -4} << QStringList{"m0", ".m1", "m2"};
        QTest::newRow("empty") << std::vector<int>{} << QStringList{};
    }
    void levels()
    {
        QFETCH(std::vector<int>, depths);
        QFETCH(QStringList, outline);
        const std::vector<MailLoginfo> mails = MailsOfDepths(depths);
        MailTreeModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.SetMails(Pointers(mails));
        QCOMPARE(Outline(model), outline);
        QCOMPARE(model.NodeCount(), static_cast<int>(mails.size()));
        for (int i = 0; i < model.NodeCount(); ++i) {
            QCOMPARE(model.Mail(i), &mails[static_cast<std::size_t>(i)]);
            QCOMPARE(model.NodeIndex(model.IndexOfNode(i)), i);
        }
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

    void resetKeepsTheTesterHappy()
    {
        std::vector<MailLoginfo> first = MailsOfDepths({0, 1, 2, 1, 0, 1, 1});
        std::vector<MailLoginfo> second = MailsOfDepths({0, 0, 1});
        MailTreeModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QTreeView view;
        view.setModel(&model);
        model.SetMails(Pointers(first));
        view.expandAll();
        QCOMPARE(Outline(model).size(), 7);
        model.SetMails(Pointers(second));
        view.expandAll();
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
        int expected = 0;
        bool inOrder = true;
        std::function<void(const QModelIndex&, int)> walk = [&](const QModelIndex& parent, int level) {
            for (int row = 0; row < model.rowCount(parent); ++row) {
                const QModelIndex index = model.index(row, 0, parent);
                const int node = model.NodeIndex(index);
                inOrder = inOrder && node == expected && depths[static_cast<std::size_t>(node)] == level &&
                          model.parent(index) == parent;
                ++expected;
                walk(index, level + 1);
            }
        };
        walk(QModelIndex(), 0);
        QVERIFY(inOrder);
        QCOMPARE(expected, static_cast<int>(depths.size()));
    }
};

TAVIX_GUI_TEST_MAIN(TreeModelTest)
#include "tree_model_test.moc"
