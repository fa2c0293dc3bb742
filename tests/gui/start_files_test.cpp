// Files named on the command line: opened after the stored list as the open
// command opens them; one the stored list holds is brought up instead.
#include <cerrno>
#include <cstdio>
#include <fstream>

#include <QDir>
#include <QLabel>
#include <QMdiArea>
#include <QTest>

#include "app/StartArguments.h"
#include "app/StartTavix.h"
#include "app/fmain.h"
#include "forms/fViewer.h"
#include "settings/SettingsFiles.h"
#include "tests/gui/GuiFixture.h"

using namespace guitest;

namespace {

// What a stream got, read back from the start.
QString Written(std::FILE* stream)
{
    // StartTavix has left the write position at the end of what it wrote, so the stream is rewound
    // before reading; rewind also clears the end-of-file flag.
    std::rewind(stream);
    QByteArray bytes;
    char buffer[256];
    // The loop stops when fread returns 0, at the end of the stream or on an error; each pass
    // appends just the n bytes it got.
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, stream))
        bytes.append(buffer, static_cast<qsizetype>(n));
    // Decoded with the locale's 8-bit encoding, so the Japanese usage line can be compared as
    // text.
    return QString::fromLocal8Bit(bytes);
}

}  // namespace

class StartFilesTest : public QObject {
    Q_OBJECT
private slots:
    void parse_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("help");
        QTest::addColumn<QString>("badOption");
        QTest::addColumn<QStringList>("files");
        // The same folder is handed to ParseStartArguments in parse(), so each relative name is
        // joined to it and then cleaned: "sub/../b.log" gives w + "/b.log", and "/other/./e.log"
        // stays absolute but loses its "./".
        const QString w = QStringLiteral("/work/logs");
        QTest::newRow("none") << QStringList{} << false << QString() << QStringList{};
        QTest::newRow("relative and absolute, cleaned")
            << QStringList{"a.log", "sub/../b.log", "./c d.log", "/other/./e.log"} << false << QString()
            << QStringList{w + "/a.log", w + "/b.log", w + "/c d.log", "/other/e.log"};
        // Help does not stop collection: the file named before it is still in the list.
        QTest::newRow("help") << QStringList{"a.log", "--help"} << true << QString() << QStringList{w + "/a.log"};
        QTest::newRow("short help") << QStringList{"-h"} << true << QString() << QStringList{};
        // Only the first unknown option is kept ("-x", not "--what"), and the file between them is
        // still collected.
        QTest::newRow("unknown option") << QStringList{"-x", "a.log", "--what"} << false << QStringLiteral("-x")
                                        << QStringList{w + "/a.log"};
        // After the first "--", every argument is a name, a second "--" included.
        QTest::newRow("after --, names only")
            << QStringList{"--", "-h", "--", "-x"} << false << QString()
            << QStringList{w + "/-h", w + "/--", w + "/-x"};
        QTest::newRow("lone dash is a name") << QStringList{"-"} << false << QString() << QStringList{w + "/-"};
        QTest::newRow("empty argument skipped") << QStringList{""} << false << QString() << QStringList{};
    }
    void parse()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, help);
        QFETCH(QString, badOption);
        QFETCH(QStringList, files);
        // The rows hold no program name, so one is put first as argv[0], which the parser does not
        // read as a file.
        arguments.prepend(QStringLiteral("Tavix"));
        const StartArguments start = ParseStartArguments(arguments, QStringLiteral("/work/logs"));
        QCOMPARE(start.Help, help);
        QCOMPARE(start.BadOption, badOption);
        QCOMPARE(start.Files, files);
    }

    void helpAndUnknownOptionEndWithoutWindow()
    {
        std::FILE* out = std::tmpfile();
        std::FILE* err = std::tmpfile();
        QVERIFY(out && err);
        StartArguments help;
        help.Help = true;
        // StartTavix returns an optional exit code; value_or(-1) makes an empty result fail the
        // compare, since help must end with 0.
        QCOMPARE(StartTavix(help, out, err).value_or(-1), 0);
        QVERIFY(Written(out).startsWith(QStringLiteral("使い方: Tavix")));
        StartArguments bad;
        bad.BadOption = QStringLiteral("--what");
        bad.Files = QStringList{QStringLiteral("/none.log")};
        // An unknown option ends with 2, names the option on err and opens none of the files.
        QCOMPARE(StartTavix(bad, out, err).value_or(-1), 2);
        QVERIFY(Written(err).contains(QStringLiteral("--what")));
        // Neither call made a main window.
        QVERIFY(Tavix == nullptr);
        std::fclose(out);
        std::fclose(err);
    }

    void namedFilesAfterTheStoredList()
    {
        QTemporaryDir program;
        QTemporaryDir logs;
        QVERIFY(program.isValid() && logs.isValid());
        const QString stored = WriteBeckyLog(logs, "stored.log", ChainThreads(3, 1));
        const QString named = WriteBeckyLog(logs, "named.log", ChainThreads(4, 2));
        WriteFile(logs, "notes.txt", "just some text\n.\nnot a log\n");
        QVERIFY(QDir(logs.path()).mkdir(QStringLiteral("sub")));
        // The settings file beside the program path holds the stored list, with stored.log as its
        // only entry.
        std::ofstream(PathBytes(program.filePath("Tavix.ini")), std::ios::binary)
            << "[FileNames]\nFileName0=" << PathBytes(stored) << "\n";

        MessageRecorder messages;
        // The settings are looked up beside this path, so the Tavix.ini written above is the one
        // read.
        settings::SetExecutablePath(PathBytes(program.filePath("Tavix")));
        // As main() starts it, from the folder of the logs.
        const StartArguments start = ParseStartArguments(
            {"Tavix", "named.log", "sub/../stored.log", "notes.txt", "missing.log"}, logs.path());
        // No exit code: the window was made and the program would go on to run.
        QVERIFY(!StartTavix(start, stdout, stderr).has_value());
        QVERIFY(QTest::qWaitForWindowExposed(Tavix));

        // The stored file comes first and only once; the named one follows.
        QCOMPARE(OpenNames(), (QStringList{stored, named}));
        // The file of neither format and the missing one are refused, in
        // one box naming each with its reason; the stored one is not.
        QCOMPARE(messages.texts, QStringList{RefusedTogether({{logs.filePath("notes.txt"), kNotALog},
                                                              {logs.filePath("missing.log"), CannotRead(ENOENT)}})});
        QCOMPARE(Tavix->Infomation->text(), QStringLiteral("Message 0"));
        // Window indices follow the order shown by OpenNames.
        TfrmView* storedView = Tavix->Window[0];
        TfrmView* namedView = Tavix->Window[1];
        // The new one: read at once, an icon like every new viewer.
        QVERIFY(namedView->Loaded());
        QVERIFY(namedView->isMinimized());
        // The stored one is brought up: restored, active, read.
        QVERIFY(!storedView->isMinimized());
        QCOMPARE(Tavix->MdiArea->activeSubWindow(), storedView);
        QVERIFY(storedView->Loaded());
        // All three mails written to stored.log were read.
        QCOMPARE(storedView->Log()->Mails.size(), std::size_t{3});

        DestroyMainWindow();
    }
};

TAVIX_GUI_TEST_MAIN(StartFilesTest)
#include "start_files_test.moc"
