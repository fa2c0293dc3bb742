// OpenLogs::Reload: a log read again after its file changed (see OpenLogs.h).
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "model/ThreadAppend.h"
#include "model/WordMatcher.h"
#include "platform/core/Message.h"
#include "readers/LogFactory.h"
#include "readers/LogReload.h"
#include "readers/LogType.h"
#include "session/OpenLogs.h"
#ifdef TAVIX_HAVE_SHOWN_SEARCH
#include "message/MailShow.h"
#include "search/ShownStore.h"
#include "search/ShownText.h"
#endif

namespace session {
namespace {

// The reader reports to progress while this lives (see the load).
class ProgressAttached {
public:
    // The constructor attaches the progress and the destructor detaches it, so the reader drops
    // the pointer even when Read exits through WorkCancelled.
    ProgressAttached(mailcut& log, WorkProgress& progress) : log_(log) { log_.SetProgress(&progress); }
    ~ProgressAttached() { log_.SetProgress(nullptr); }
    ProgressAttached(const ProgressAttached&) = delete;
    ProgressAttached& operator=(const ProgressAttached&) = delete;

private:
    mailcut& log_;
};

// Whether the threads whose mails changed hold the words of a log's searches:
// a search's hits are whole threads, so a thread's part in them after the
// searches in turn (new, AND, OR) depends on that thread's mails alone.
class ThreadSearches {
public:
    // Holds searches by reference, so the vector passed in must outlive this object. Each index of
    // words_ and matchers_ matches the same index of searches.
    ThreadSearches(const std::vector<SearchQuery>& searches, const std::string& path, const LogStamp& stamp,
                   bool becky)
        : searches_(searches), path_(path), stamp_(stamp), becky_(becky)
    {
        (void)becky_;  // for the shown rule, which a build may leave out
        // words_ is sized once, before any matcher takes a pointer into it; growing it later could
        // move the strings and leave those pointers dangling.
        words_.resize(searches.size());
        matchers_.resize(searches.size());
        for (std::size_t i = 0; i < searches.size(); ++i) {
            const SearchQuery& q = searches[i];
            if (q.rule == SearchRule::Bytes) {
                // A byte search with no byte form leaves its matcher empty, which Holds reads as
                // "no mail holds it".
                if (q.bytes) {
                    words_[i] = *q.bytes;
                    matchers_[i].emplace();
                    matchers_[i]->SetWord(words_[i].data());
                }
                continue;
            }
#ifdef TAVIX_HAVE_SHOWN_SEARCH
            const search::ShownWord word = search::ShownWordOf(q.text);
            // Only a real compared form with no line feed is kept; any other kind leaves the word
            // empty, and an empty word matches nothing.
            if (word.kind == search::ShownWord::Kind::Word && !word.form.empty() &&
                word.form.find('\n') == std::string::npos)
                words_[i] = word.form;
            else
                words_[i].clear();  // finds nothing
#endif
        }
    }

    // Whether the thread of these mails is a hit after the searches.
    bool Hit(const std::vector<const MailLoginfo*>& mails, WorkProgress& progress)
    {
        bool hit = false;
        for (std::size_t i = 0; i < searches_.size(); ++i) {
            const SearchMode mode = searches_[i].mode;
            // An And after a miss, or an Or after a hit, cannot change the outcome, so the
            // thread's mails are not searched for it. This also spares building their shown forms.
            if ((mode == SearchMode::And && !hit) || (mode == SearchMode::Or && hit))
                continue;
            const bool holds = Holds(i, mails, progress);
            // Every mode other than And and Or, which means New, sets the outcome to holds alone.
            // For New a, And b, Or c: a misses, so hit is false, b is skipped, and hit becomes
            // holds(c).
            hit = mode == SearchMode::And ? holds : (mode == SearchMode::Or ? hit || holds : holds);
        }
        return hit;
    }

private:
    bool Holds(std::size_t i, const std::vector<const MailLoginfo*>& mails, WorkProgress& progress)
    {
        const SearchQuery& q = searches_[i];
        if (q.rule == SearchRule::Bytes) {
            if (!matchers_[i])
                return false;  // a word code page 932 cannot hold
            for (const MailLoginfo* m : mails) {
                // The thread holds the word as soon as any one of its mails matches.
                if (matchers_[i]->Match(m->Body, m->Subject, m->From))
                    return true;
            }
            return false;
        }
#ifdef TAVIX_HAVE_SHOWN_SEARCH
        if (words_[i].empty())
            return false;
        for (const MailLoginfo* m : mails) {
            // The word holds no line feed, so a plain substring find over the whole compared form
            // cannot match across lines.
            if (Shown(*m, progress).find(words_[i]) != std::string::npos)
                return true;
        }
#else
        (void)progress;
#endif
        return false;
    }

#ifdef TAVIX_HAVE_SHOWN_SEARCH
    // The compared form of what the viewer shows of a mail, as the store of
    // shown text holds it.
    const std::string& Shown(const MailLoginfo& mail, WorkProgress& progress)
    {
        // Forms are cached by the mail's address, which stays fixed while the tail is worked out
        // aside, so each mail is rendered at most once per reload.
        auto found = shownForms_.find(&mail);
        if (found != shownForms_.end())
            return found->second;
        // Only mails not yet cached reach this check, so a cancel can stop the work between
        // renderings.
        progress.Check();
        if (!file_)
            file_ = std::make_unique<message::StoredMailFile>(path_, stamp_);
        std::string form;
        search::ShownStore::AppendMail(message::ShowMail(*file_, mail, becky_).mail, form);
        // References into an unordered_map stay valid across later inserts, so the returned
        // reference outlives further calls.
        return shownForms_.emplace(&mail, std::move(form)).first->second;
    }
    std::unique_ptr<message::StoredMailFile> file_;
    std::unordered_map<const MailLoginfo*, std::string> shownForms_;
#endif

    const std::vector<SearchQuery>& searches_;
    std::string path_;
    LogStamp stamp_;
    bool becky_;
    std::vector<std::string> words_;
    std::vector<std::optional<WordMatcher>> matchers_;
};

// The hits of a whole log read afresh, the searches run over it in turn; the
// store of shown text, when a search needed one, goes to store.
std::set<int> ReplayedHits(const std::string& path, const mailcut& log, bool becky,
                           const std::vector<SearchQuery>& searches, WorkProgress& progress,
                           std::shared_ptr<const search::ShownStore>& store)
{
    // The replay starts with no hits, as the first recorded search is a New.
    std::set<int> hits;
    for (const SearchQuery& q : searches) {
        const int mode = SerchModeNumber(q.mode);
        if (q.rule == SearchRule::Bytes) {
            // Each search combines with the hits left by the one before it, in recorded order.
            if (q.bytes)
                hits = log.SerchHits(*q.bytes, mode, hits, progress);
            else if (q.mode != SearchMode::Or)
                hits.clear();  // a word code page 932 cannot hold occurs in no mail
            continue;
        }
#ifdef TAVIX_HAVE_SHOWN_SEARCH
        if (!store)
            store = search::ShownStore::Build(path, log, becky, progress);
        hits = store->Hits(search::ShownWordOf(q.text).form, q.mode, hits, progress);
#else
        (void)path;
        (void)becky;
        (void)store;
#endif
    }
    return hits;
}

}  // namespace

ReloadResult OpenLogs::Reload(OpenLog& entry, WorkProgress* progress)
{
    // A null progress is replaced by NoProgress, so the calls below never need a null check.
    WorkProgress& watch = progress ? *progress : NoProgress();
    ReloadResult result;
    if (!entry.Log)
        return result;
    const bool becky = entry.Type == becky_log_type;
    // Only a LogReader can read just the grown tail; any other reader, or a log never loaded,
    // takes a plain load.
    auto* reader = dynamic_cast<LogReader*>(entry.Log.get());
    if (!entry.Loaded || !reader) {
        // Never read: a load is all there is to do.
        try {
            // This branch counts kLoadSteps, not kReloadSteps, because it is a plain load;
            // LoadSteps throws any exception other than WorkCancelled on.
            watch.SetSteps(kLoadSteps);
            const bool loaded = LoadSteps(entry, watch, 0);
            result.kind = loaded ? ReloadKind::Reloaded : ReloadKind::Failed;
            result.newMails = entry.Log->Mails.size();
            result.error = entry.ReadError;
        } catch (const WorkCancelled&) {
            result.kind = ReloadKind::Cancelled;
        }
        return result;
    }
    watch.SetSteps(kReloadSteps);
    bool prepared = false;
    try {
        watch.StartStep(0, 0);
        readers::GrowthRead growth = readers::ReadGrowth(*reader, entry.Path, watch);
        watch.FinishStep();
        result.tailBytes = growth.tailBytes;
        result.checkedBytes = growth.checkedBytes;
        if (growth.kind == readers::Growth::Failed) {
            // kind stays Failed from its default, and only ReadError changes; the mails, threads
            // and hits stay as they were.
            result.error = growth.error;
            Publish([&] { entry.ReadError = growth.error; });
            return result;
        }
        if (growth.kind == readers::Growth::Unchanged) {
            result.kind = ReloadKind::Unchanged;
            Publish([&] { entry.SourceChangeTold = false; });
            return result;
        }
        // Growth alone is not enough: the file must still be the same one, or the log is read
        // again whole.
        if (growth.kind == readers::Growth::Grew && growth.file == entry.File) {
            mailcut& tail = *growth.tail;
            // Text after the byte 26 is not read, so no mail changes: only the stamp is updated,
            // with newMails 0.
            if (growth.afterByte26) {
                // A byte 26 ended the text: nothing after it is read.
                result.kind = ReloadKind::TailRead;
                result.placed = true;
                Publish([&] {
                    entry.Log->Stamp = growth.stamp;
                    entry.SourceChangeTold = false;
                    entry.ReadError.clear();
                    if (entry.View)
                        entry.View->LogReloaded(result);
                });
                return result;
            }
            watch.StartStep(1, 0);
            // The plan is worked out aside and applied only inside the publish, so a cancel before
            // then leaves the log untouched.
            AppendPlan plan = plan_append(*entry.Log, tail, watch);
            watch.FinishStep();
            result.kind = ReloadKind::TailRead;
            result.newMails = plan.newMails;
            result.readAgain = plan.unsettled;
            // Unsettled mails that were read again but not replaced count as dropped; with 2
            // unsettled and replaced false, dropped is 2.
            result.dropped = plan.replaced ? 0 : plan.unsettled;
            result.placed = plan.kind == AppendPlan::Kind::Placed;

            // The hits: an old thread that keeps its mails keeps its part
            // in them; every other is searched again.
            watch.StartStep(2, 0);
            std::set<int> hits;
            if (!entry.Searches.empty()) {
                result.hitsRedone = true;
                for (const int t : entry.Log->Hits) {
                    // A nonzero result is the kept thread's number after the append; any other
                    // thread is searched again below.
                    if (const int now = plan.KeptThread(t))
                        hits.insert(now);
                }
                // The stamp of the grown file goes to the shown renderer, so forms are taken from
                // the text as it is now.
                ThreadSearches searches(entry.Searches, entry.Path, growth.stamp, becky);
                for_each_changed_thread(*entry.Log, tail, plan,
                                        [&](int threadNo, const std::vector<const MailLoginfo*>& mails) {
                                            if (searches.Hit(mails, watch))
                                                hits.insert(threadNo);
                                        });
            }
            watch.FinishStep();
            // The tail read has no PrepareLoaded step, but the step is still started and finished
            // so that progress reaches its end.
            watch.StartStep(3, 0);
            watch.FinishStep();
            Publish([&] {
                apply_append(*entry.Log, tail, plan);
                entry.Log->Hits.swap(hits);
                // The store's compared forms describe the mails as they were before the append, so
                // it goes.
                entry.Shown.reset();
                entry.SourceChangeTold = false;
                entry.ReadError.clear();
                if (entry.View)
                    entry.View->LogReloaded(result);
            });
            return result;
        }

        // Rewritten, or another file now at the path: read it whole, aside.
        std::unique_ptr<mailcut> fresh = CreateLog(entry.Type);
        watch.StartStep(0, 0);
        bool read = false;
        {
            // The progress is attached only for the read and the threading, and is detached when
            // this block closes.
            const ProgressAttached attached(*fresh, watch);
            read = fresh->Read(entry.Path);
            if (read) {
                watch.FinishStep();
                watch.StartStep(1, 0);
                if (fresh->Mails.empty())
                    platform::ShowMessage("データがありません");
                else
                    fresh->MakeThread();
                watch.FinishStep();
            }
        }
        if (!read) {
            // The fresh reader is thrown away and the old log stays; only ReadError changes.
            result.error = fresh->ReadError();
            Publish([&] { entry.ReadError = result.error; });
            return result;
        }
        watch.StartStep(2, 0);
        // The store stays null unless a shown search is replayed, so a reload with only byte
        // searches leaves entry.Shown empty.
        std::shared_ptr<const search::ShownStore> store;
        std::set<int> hits;
        if (!entry.Searches.empty()) {
            result.hitsRedone = true;
            hits = ReplayedHits(entry.Path, *fresh, becky, entry.Searches, watch, store);
        }
        watch.FinishStep();
        watch.StartStep(3, 0);
        if (entry.View && !fresh->Mails.empty()) {
            // prepared is set before PrepareLoaded, so a cancel inside it still tells the view to
            // drop what it built.
            prepared = true;
            entry.View->PrepareLoaded(*fresh, watch);
        }
        watch.FinishStep();
        result.kind = ReloadKind::Reloaded;
        result.newMails = fresh->Mails.size();
        // The identity is read outside the publish; when it cannot be read, the entry keeps its
        // old File.
        const std::optional<platform::FileIdentity> file = platform::IdentifyLogFile(entry.Path.c_str());
        Publish([&] {
            // The old reader goes once the view has let go of its mails.
            std::unique_ptr<mailcut> old = std::move(entry.Log);
            entry.Log = std::move(fresh);
            entry.Log->Hits.swap(hits);
            entry.Shown = std::move(store);
            if (file)
                entry.File = *file;
            entry.SourceChangeTold = false;
            entry.ReadError.clear();
            entry.Loaded = true;
            if (entry.View)
                entry.View->LogReloaded(result);
        });
        return result;
    } catch (const WorkCancelled&) {
        if (prepared) {
            Publish([&] {
                if (entry.View)
                    entry.View->LoadDropped();
            });
        }
        ReloadResult cancelled;
        // A fresh result is returned, so byte counts and other fields gathered before the cancel
        // are not reported.
        cancelled.kind = ReloadKind::Cancelled;
        return cancelled;
    }
}

}  // namespace session
