// A new search over ten ticked logs of 100k mails each, from the click on
// the new-search button to the shown result window.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include <QApplication>
#include <QFile>
#include <QTreeView>

#include "app/Forms.h"
#include "app/fmain.h"
#include "forms/CheckListBox.h"
#include "forms/MailPane.h"
#include "forms/MailTreeModel.h"
#include "forms/fSerch.h"
#include "forms/ffile.h"
#include "platform/widgets/OpenDialog.h"

// Defined in gui_bench_logs.cpp.
std::string GuiBenchLog(std::size_t mails, std::uint64_t seed);

namespace {

constexpr int kLogs = 10;
constexpr std::size_t kMails = 100000;

// Opens and ticks the ten logs (read and threaded at the open).
void OpenTenLogs()
{
    QStringList paths;
    for (int i = 0; i < kLogs; ++i)
        paths.append(QFile::decodeName(GuiBenchLog(kMails, 100 + static_cast<std::uint64_t>(i)).c_str()));
    platform::SetOpenDialogHook([paths]() -> std::optional<QStringList> { return paths; });
    Tavix->menuFileOpenClick(Tavix->ToolButtonOpen);
    platform::SetOpenDialogHook({});
    for (int i = 0; i < frmFile->CheckList->count(); ++i)
        frmFile->CheckList->item(i)->setCheckState(Qt::Checked);
}

void BM_NewSearchTenLogs(benchmark::State& state, const QString& word)
{
    CreateForms();
    Tavix->resize(1000, 800);
    Tavix->show();
    OpenTenLogs();
    if (Tavix->Window.size() != kLogs) {
        state.SkipWithError("logs not opened");
        DestroyForms();
        return;
    }
    for (auto _ : state) {
        Tavix->SerchEdit->setText(word);
        Tavix->ToolButtonNew->click();
        Tavix->SerchWindow->TreeView->viewport()->repaint();
        QCoreApplication::processEvents();
    }
    state.counters["hit_mails"] = static_cast<double>(Tavix->SerchWindow->HitMails.size());
    state.counters["status"] = Tavix->Infomation->text().section(QLatin1Char(' '), 0, 0).toDouble();
    DestroyForms();
}
// A word found nowhere (every mail is scanned, empty result) and a word
// found in many threads (a large result tree).
BENCHMARK_CAPTURE(BM_NewSearchTenLogs, no_hit, QStringLiteral("Tavix"))
    ->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_NewSearchTenLogs, common_japanese, QStringLiteral("議事録"))
    ->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
