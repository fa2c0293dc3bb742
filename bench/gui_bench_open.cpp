// Time from the open command to a shown thread tree, on generated Becky logs
// of 100k and 1M mails (with the sender and date columns and, to compare,
// with the subject column alone) and on reply chains 10k, 100k and 1M deep,
// with the share of the tree itself measured apart; and the time to show one
// large mail body in the text pane.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QTreeView>

#include "app/Forms.h"
#include "model/TextArena.h"
#include "app/fmain.h"
#include "forms/CheckListBox.h"
#include "forms/MailPane.h"
#include "forms/MailTextView.h"
#include "forms/MailTreeModel.h"
#include "forms/MailTreeView.h"
#include "forms/fViewer.h"
#include "forms/ffile.h"
#include "readers/LogType.h"
#include "readers/becky.h"
#include "session/OpenLogs.h"
#include "platform/widgets/OpenDialog.h"

// Defined in gui_bench_logs.cpp.
std::string GuiBenchLog(std::size_t mails, std::uint64_t seed);
std::string GuiBenchChainLog(std::size_t depth);

namespace {

void Open(const std::string& path)
{
    platform::SetOpenDialogHook(
        [path]() -> std::optional<QStringList> { return QStringList{QFile::decodeName(path.c_str())}; });
    Tavix->menuFileOpenClick(Tavix->ToolButtonOpen);
    platform::SetOpenDialogHook({});
}

void CreateShownMainWindow()
{
    CreateForms();
    Tavix->resize(1000, 800);
    Tavix->show();
}

// Brings the viewer up and lets it paint.
void Show(TfrmView* view)
{
    frmFile->CheckList->setCurrentRow(0);
    frmFile->CheckListDblClick();
    view->resize(800, 600);
    view->TreeView->viewport()->repaint();
    QCoreApplication::processEvents();
}

void BM_OpenToShownTree(benchmark::State& state)
{
    const std::string path = GuiBenchLog(static_cast<std::size_t>(state.range(0)), 7);
    for (auto _ : state) {
        state.PauseTiming();
        CreateShownMainWindow();
        state.ResumeTiming();

        Open(path);
        TfrmView* view = Tavix->Window.front();
        if (state.range(1) == 0) {
            // The tree as it was before the columns: subject alone, no header.
            view->TreeView->setHeaderHidden(true);
            view->TreeView->header()->hideSection(MailTreeModel::FromColumn);
            view->TreeView->header()->hideSection(MailTreeModel::DateColumn);
        }
        Show(view);
        benchmark::DoNotOptimize(view->Pane->Model->NodeCount());

        state.PauseTiming();
        if (view->Pane->Model->NodeCount() != state.range(0))
            state.SkipWithError("wrong node count");
        DestroyForms();
        state.ResumeTiming();
    }
    state.counters["mails"] = static_cast<double>(state.range(0));
    state.counters["columns"] = static_cast<double>(state.range(1));
}
// Second argument: 1 with the sender and date columns, 0 without; the two
// alternate so a loaded machine weighs on both alike.
BENCHMARK(BM_OpenToShownTree)
    ->Args({100000, 1})
    ->Args({100000, 0})
    ->Args({1000000, 1})
    ->Args({1000000, 0})
    ->Args({1000000, 1})
    ->Args({1000000, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

// One reply chain 10k, 100k and 1M deep, from the open command to the
// shown tree scrolled to its deepest mail.
void BM_OpenDeepChain(benchmark::State& state)
{
    const std::string path = GuiBenchChainLog(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        CreateShownMainWindow();
        state.ResumeTiming();

        Open(path);
        TfrmView* view = Tavix->Window.front();
        Show(view);
        view->TreeView->scrollToBottom();
        view->TreeView->viewport()->repaint();
        benchmark::DoNotOptimize(view->Pane->Model->NodeCount());

        state.PauseTiming();
        const MailTreeModel* model = view->Pane->Model;
        if (model->NodeCount() != state.range(0) || model->NodeLevel(model->NodeCount() - 1) != state.range(0) - 1)
            state.SkipWithError("not one chain");
        DestroyForms();
        state.ResumeTiming();
    }
    state.counters["depth"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_OpenDeepChain)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(2);

// Per iteration: the tree of a pane loaded with mails (in list order),
// scrolled to the last mail when asked, and painted.
void LoadTreeRepeatedly(benchmark::State& state, const std::vector<MailLoginfo>& mails, bool scrollToBottom)
{
    std::vector<const MailLoginfo*> list;
    for (const MailLoginfo& m : mails)
        list.push_back(&m);
    MailPane pane(137, 17);
    pane.resize(800, 600);
    pane.show();
    for (auto _ : state) {
        pane.LoadTree(list);
        if (scrollToBottom)
            pane.TreeView->scrollToBottom();
        pane.TreeView->viewport()->repaint();
        state.PauseTiming();
        pane.LoadTree(std::vector<const MailLoginfo*>{});
        state.ResumeTiming();
    }
}

// The tree of a chain alone: model from the threaded list, shown, scrolled
// to the deepest mail and painted.
void BM_DeepChainTreeOnly(benchmark::State& state)
{
    const std::size_t n = static_cast<std::size_t>(state.range(0));
    std::vector<MailLoginfo> mails(n);
    TextArena texts;
    for (std::size_t i = 0; i < n; ++i) {
        mails[i].Subject = texts.Keep("Re: chain " + std::to_string(i));
        mails[i].Depth = static_cast<std::int32_t>(i);
    }
    LoadTreeRepeatedly(state, mails, true);
    state.counters["depth"] = static_cast<double>(n);
}
BENCHMARK(BM_DeepChainTreeOnly)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The tree alone: model from the threaded list, threads expanded, painted.
void BM_TreeOnly(benchmark::State& state)
{
    const std::size_t n = static_cast<std::size_t>(state.range(0));
    std::vector<MailLoginfo> mails(n);
    TextArena texts;
    for (std::size_t i = 0; i < n; ++i) {
        mails[i].Subject = texts.Keep("Re: subject of mail " + std::to_string(i));
        mails[i].Depth = static_cast<std::int32_t>(i % 7 < 4 ? i % 7 : 7 - i % 7);
    }
    LoadTreeRepeatedly(state, mails, false);
    state.counters["mails"] = static_cast<double>(n);
}
BENCHMARK(BM_TreeOnly)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

// Writes bytes to a file of the system's temporary folder; its path.
std::string WriteBenchFile(const char* name, const std::string& bytes)
{
    const std::string path = (QDir::tempPath() + QLatin1Char('/') + QLatin1String(name)).toStdString();
    QFile file(QString::fromStdString(path));
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    return path;
}

// A mail of 50 MB clicked in the tree, until the text pane has painted: the
// mail read back from its log and parsed. Arg 0: a 50 MB text body; 1: the
// same as one line; 2: a short text with a 50 MB base64 attachment.
void BM_ShowLargeMail(benchmark::State& state)
{
    const int shape = static_cast<int>(state.range(0));
    std::string mail =
        "From: Bench <bench@example.jp>\nTo: a@example.jp\nSubject: large\n"
        "Date: Mon, 3 Feb 2003 09:12:34 +0900\nMessage-Id: <large@bench>\nMIME-Version: 1.0\n";
    if (shape == 2) {
        mail += "Content-Type: multipart/mixed; boundary=b\n\n--b\nContent-Type: text/plain\n\nsee attached\n"
                "--b\nContent-Type: application/octet-stream; name=big.bin\nContent-Transfer-Encoding: base64\n\n";
        const std::string line(76, 'Q');
        while (mail.size() < 50u * 1024 * 1024)
            mail += line + "\n";
        mail += "--b--\n";
    } else {
        mail += "Content-Type: text/plain; charset=Shift_JIS\n\n";
        const std::string line = "This is a line of the body text, long enough to be a line.\n";
        std::string body;
        while (body.size() < 50u * 1024 * 1024)
            body += line;
        if (shape == 1)
            std::replace(body.begin(), body.end(), '\n', ' ');
        mail += body + "\n";
    }
    mail += ".\n";
    session::OpenLog entry;
    entry.Path = WriteBenchFile("tavix-bench-large-mail.log", mail);
    entry.Type = becky_log_type;
    entry.Log = std::make_unique<becky>();
    entry.Log->Read(entry.Path);
    const MailLoginfo& record = entry.Log->Mails.front();
    MailPane pane(137, 17);
    pane.resize(800, 600);
    pane.show();
    pane.LoadTree(std::vector<const MailLoginfo*>{&record});
    for (auto _ : state) {
        pane.ShowMail(record, entry);
        pane.RichEdit->viewport()->repaint();
        state.PauseTiming();
        pane.ClearText();
        state.ResumeTiming();
    }
    state.counters["MB"] = static_cast<double>(mail.size()) / (1024 * 1024);
    QFile::remove(QString::fromStdString(entry.Path));
}
BENCHMARK(BM_ShowLargeMail)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(2);

// Clicking from mail to mail of a large log (1 GB in the goal measurement:
// TAVIX_BENCH_CLICK_MB sets the size, 64 MB by default): each click reads the
// mail back from the log, parses and paints it.
void BM_ClickThroughLog(benchmark::State& state)
{
    const char* mb = std::getenv("TAVIX_BENCH_CLICK_MB");
    const std::size_t target = (mb ? std::strtoull(mb, nullptr, 10) : 64) * 1024 * 1024;
    std::string log;
    std::size_t n = 0;
    while (log.size() < target) {
        const std::string id = std::to_string(n++);
        log += "From: =?ISO-2022-JP?B?GyRCOzNFRBsoQg==?= <s" + id + "@example.jp>\nTo: t@example.jp\nSubject: mail " +
               id + "\nDate: Mon, 3 Feb 2003 09:12:34 +0900\nMessage-Id: <" + id +
               "@bench>\nMIME-Version: 1.0\nContent-Type: multipart/alternative; boundary=a\n\n--a\n"
               "Content-Type: text/plain; charset=ISO-2022-JP\n\n\x1b$B$3$s$K$A$O\x1b(B\n" +
               std::string(900, 'x') + "\n--a\nContent-Type: text/html\n\n<p>hello</p>\n--a--\n.\n";
    }
    session::OpenLog entry;
    entry.Path = WriteBenchFile("tavix-bench-click.log", log);
    log.clear();
    log.shrink_to_fit();
    entry.Type = becky_log_type;
    entry.Log = std::make_unique<becky>();
    entry.Log->Read(entry.Path);
    std::vector<const MailLoginfo*> mails;
    for (const MailLoginfo& m : entry.Log->Mails)
        mails.push_back(&m);
    MailPane pane(137, 17);
    pane.resize(800, 600);
    pane.show();
    std::size_t i = 0;
    const std::size_t step = std::max<std::size_t>(1, mails.size() / 1000);
    for (auto _ : state) {
        pane.ShowMail(*mails[i % mails.size()], entry);
        pane.RichEdit->viewport()->repaint();
        i += step;
    }
    QFile::remove(QString::fromStdString(entry.Path));
}
BENCHMARK(BM_ClickThroughLog)->Unit(benchmark::kMillisecond)->Iterations(1000);

}  // namespace
