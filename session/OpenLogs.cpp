/*
 * Keeps the open logs as owned entries and applies every change a window can see through Publish,
 * so that a publisher can run each change in one call on the windows' side. Open checks the path
 * text and the file identity before detection, and appends the entry inside a publish. Load goes
 * through LoadSteps, which reads, threads and lets the view prepare; a failure or exception resets
 * the entry so the next try starts clean. Search loads ticked logs, builds a shown store when
 * needed and works out hits on copies of each entry's state, then publishes every outcome together
 * at the end.
 */
#include "session/OpenLogs.h"

#include <set>
#include <stdexcept>
#include <utility>

#include "platform/core/Message.h"
#include "readers/LogFactory.h"
#include "readers/LogType.h"
#ifdef TAVIX_HAVE_SHOWN_SEARCH
#include "search/ShownStore.h"
#include "search/ShownText.h"
#endif

namespace session {

// An empty error string is what tells UnknownFormat apart from CannotRead when the detected type
// is no_log_type.
OpenResult DetectLog(const std::string& path, int& type, std::string& error, WorkProgress* progress)
{
    error.clear();
    type = serch_log_type(path.c_str(), error, progress);
    if (type != no_log_type)
        return OpenResult::Opened;
    return error.empty() ? OpenResult::UnknownFormat : OpenResult::CannotRead;
}

long OpenLogs::IndexOf(const std::string& path) const
{
    for (std::size_t i = 0; i < logs_.size(); ++i) {
        if (logs_[i]->Path == path)
            return static_cast<long>(i);
    }
    return -1;
}

OpenResult OpenLogs::Open(const std::string& path, std::string* error, WorkProgress* progress)
{
    if (IndexOf(path) >= 0)
        return OpenResult::AlreadyOpen;
    // The same file under another path would be read twice and count its
    // threads twice in every search.
    const std::optional<platform::FileIdentity> file = platform::IdentifyLogFile(path.c_str());
    // When the identity cannot be read, this check is skipped; detection then decides whether the
    // file can be read at all.
    if (file) {
        for (const auto& open : logs_) {
            if (open->File == *file)
                return OpenResult::AlreadyOpen;
        }
    }
    int type = no_log_type;
    std::string text;
    const OpenResult detected = DetectLog(path, type, text, progress);
    if (error)
        *error = text;
    if (detected != OpenResult::Opened)
        return detected;
    std::optional<platform::FileIdentity> named = file;
    // The identity is looked up again because the file may have appeared after the first look;
    // without one, the entry would have nothing to compare against later opens or reloads.
    if (!named)
        named = platform::IdentifyLogFile(path.c_str());  // it came between the two looks
    if (!named)
        return OpenResult::CannotRead;
    auto entry = std::make_unique<OpenLog>();
    entry->Path = path;
    entry->File = *named;
    entry->Type = type;
    entry->Log = CreateLog(type);
    // The entry is moved into the list inside the publish, so a window never sees a half-filled
    // OpenLog in logs_.
    Publish([&] { logs_.push_back(std::move(entry)); });
    return OpenResult::Opened;
}

void OpenLogs::Close(std::size_t index)
{
    if (index >= logs_.size())
        return;
    logs_.erase(logs_.begin() + static_cast<std::ptrdiff_t>(index));
}

void OpenLogs::CloseAll()
{
    // Each log is destroyed in list order, first to last, before the vector is emptied.
    for (auto& entry : logs_)
        entry.reset();
    logs_.clear();
}

long OpenLogs::IndexOf(const OpenLog& entry) const
{
    for (std::size_t i = 0; i < logs_.size(); ++i) {
        if (logs_[i].get() == &entry)
            return static_cast<long>(i);
    }
    return -1;
}

void OpenLogs::Reset(OpenLog& entry)
{
    // A fresh reader: nothing of a half-done read stays behind, nor what
    // was shown of the old one.
    entry.Log = CreateLog(entry.Type);
    // The store of compared text describes the old reader's mails, so it goes with that reader.
    entry.Shown.reset();
    // Clearing the searches keeps a later Reload from replaying queries whose hits the new empty
    // reader never had.
    entry.Searches.clear();  // they made the hits of the reader that went
    entry.Loaded = false;
}

bool ShownSearchAvailable()
{
#ifdef TAVIX_HAVE_SHOWN_SEARCH
    return true;
#else
    return false;
#endif
}

bool ShownWordIsEmpty(const std::string& word)
{
#ifdef TAVIX_HAVE_SHOWN_SEARCH
    // Empty covers words that normalise to nothing, such as U+FEFF alone; it is reported so
    // callers can refuse the word like an empty one.
    return search::ShownWordOf(word).kind == search::ShownWord::Kind::Empty;
#else
    (void)word;
    return false;
#endif
}

bool ShownWordNotUtf8(const std::string& word)
{
#ifdef TAVIX_HAVE_SHOWN_SEARCH
    return search::ShownWordOf(word).kind == search::ShownWord::Kind::Invalid;
#else
    (void)word;
    return false;
#endif
}

// Without a publisher the change runs at once, on the calling thread.
void OpenLogs::Publish(const std::function<void()>& change)
{
    if (publish_)
        publish_(change);
    else
        change();
}

bool OpenLogs::Load(OpenLog& entry, WorkProgress* progress)
{
    // A log already loaded is not read again; only Reload reads a loaded log anew.
    if (entry.Loaded)
        return true;
    if (!entry.Log)
        return false;
    WorkProgress& watch = progress ? *progress : NoProgress();
    watch.SetSteps(kLoadSteps);
    return LoadSteps(entry, watch, 0);
}

namespace {
// The reader reports to progress while this lives, whichever way the load
// ends: a log must not keep a progress that goes with the work.
class ProgressAttached {
public:
    ProgressAttached(mailcut& log, WorkProgress& progress) : log_(log) { log_.SetProgress(&progress); }
    ~ProgressAttached() { log_.SetProgress(nullptr); }
    ProgressAttached(const ProgressAttached&) = delete;
    ProgressAttached& operator=(const ProgressAttached&) = delete;

private:
    mailcut& log_;
};
}  // namespace

bool OpenLogs::LoadSteps(OpenLog& entry, WorkProgress& progress, int firstStep)
{
    bool read = false;
    try {
        // The log is not loaded: no window reads its reader, which is
        // filled in place.
        progress.StartStep(firstStep, 0);
        // attached is destroyed as the try block unwinds, before the handler runs, so the reader
        // stops reporting to progress before Reset replaces it.
        const ProgressAttached attached(*entry.Log, progress);
        read = entry.Log->Read(entry.Path);
        if (read) {
            progress.FinishStep();
            progress.StartStep(firstStep + 1, 0);
            if (entry.Log->Mails.empty())
                platform::ShowMessage("データがありません");
            else
                entry.Log->MakeThread();
            progress.FinishStep();
            // The view builds what it shows here too, so that a cancel
            // reaches it and the bar moves until the log is shown. (View
            // changes only while no load runs.)
            progress.StartStep(firstStep + 2, 0);
            if (entry.View && !entry.Log->Mails.empty())
                entry.View->PrepareLoaded(*entry.Log, progress);
            progress.FinishStep();
        }
    } catch (...) {
        Publish([&] {
            if (entry.View)
                entry.View->LoadDropped();
            entry.ReadError.clear();
            Reset(entry);
        });
        throw;
    }
    if (!read) {
        // The error text is taken before the publish, because Reset inside it replaces the reader
        // that holds the text.
        const std::string error = entry.Log->ReadError();
        Publish([&] {
            if (entry.View)
                entry.View->LoadDropped();
            entry.ReadError = error;
            Reset(entry);
        });
        return false;
    }
    Publish([&] {
        entry.ReadError.clear();
        entry.Loaded = true;
        if (entry.View)
            entry.View->LogLoaded();
    });
    return true;
}

void RecordSearch(std::vector<SearchQuery>& searches, const SearchQuery& query)
{
    // A New search starts the list afresh; And and Or append, so the list replays, in order, the
    // searches since the last New.
    if (query.mode == SearchMode::New)
        searches.clear();
    searches.push_back(query);
}

namespace {
// The hits a search leaves in log, worked out aside.
std::set<int> HitsAfter(const mailcut& log, const std::optional<std::string>& word, int mode,
                        WorkProgress& progress = NoProgress())
{
    // With no byte form, New and And leave no hits, while Or leaves the log's hits unchanged; for
    // example, hits {3,7} stay {3,7} under Or but become {} under And.
    if (!word) {
        // A word code page 932 cannot hold occurs in no mail.
        if (mode == SerchNew || mode == SerchAnd)
            return {};
        return log.Hits;
    }
    return log.SerchHits(*word, mode, log.Hits, progress);
}
}  // namespace

bool OpenLogs::SearchLog(OpenLog& entry, const std::optional<std::string>& word, int mode)
{
    if (!Load(entry))
        return false;
    std::set<int> hits = HitsAfter(*entry.Log, word, mode);
    SearchQuery query;
    // The New fallback is never recorded, because the query is kept only when counts is true.
    query.mode = SearchModeOfNumber(mode).value_or(SearchMode::New);
    query.bytes = word;
    const bool counts = SearchModeOfNumber(mode).has_value();
    Publish([&] {
        // Words receives every mode number, even one that SearchModeOfNumber does not map, while
        // Searches receives only mapped ones.
        entry.Words.Add(mode, word);
        entry.Log->Hits.swap(hits);
        if (counts)
            RecordSearch(entry.Searches, query);
    });
    return true;
}

void OpenLogs::Search(const std::optional<std::string>& word, int mode, WorkProgress* progress)
{
    const std::optional<SearchMode> typed = SearchModeOfNumber(mode);
    if (!typed)
        return;  // no such mode: nothing changes
    SearchQuery query;
    query.mode = *typed;
    query.bytes = word;
    Search(query, progress);
}

void OpenLogs::Search(const SearchQuery& query, WorkProgress* progress)
{
    const bool shown = query.rule == SearchRule::Shown;
#ifdef TAVIX_HAVE_SHOWN_SEARCH
    // For the byte rule, shownWord is an Empty placeholder that is never read.
    const search::ShownWord shownWord =
        shown ? search::ShownWordOf(query.text) : search::ShownWord{search::ShownWord::Kind::Empty, {}};
    // What the panes mark: the word as typed, unless it can mark nothing.
    const std::optional<std::string> marked =
        shown ? (shownWord.kind == search::ShownWord::Kind::Word ? std::optional<std::string>(query.text)
                                                                 : std::nullopt)
              : query.bytes;
#else
    if (shown)
        throw std::invalid_argument("this build has no search by what the viewer shows");
    const std::optional<std::string>& marked = query.bytes;
#endif
    const int mode = SerchModeNumber(query.mode);
    WorkProgress& watch = progress ? *progress : NoProgress();
    int steps = 0;
    for (const auto& entry : logs_) {
        if (entry->Ticked)
            steps += (entry->Loaded ? 0 : kLoadSteps) + ((shown && !entry->Shown) ? 1 : 0) + 1;
    }
    watch.SetSteps(steps);

    struct Outcome {
        OpenLog* entry;
        std::set<int> hits;
        SearchWords words;
        std::shared_ptr<const search::ShownStore> store;
        std::vector<SearchQuery> searches;
    };
    std::vector<Outcome> outcomes;
    int step = 0;
    // By index: loading a log may show a message, but never changes the list.
    for (std::size_t i = 0; i < logs_.size(); ++i) {
        OpenLog& entry = *logs_[i];
        if (!entry.Ticked)
            continue;
        if (!entry.Loaded) {
            // An entry with no reader counts as a failed load, but its steps are still skipped so
            // later logs keep their step numbers.
            const bool loaded = entry.Log && LoadSteps(entry, watch, step);
            step += kLoadSteps;
            if (!loaded) {
                // A failed load calls Reset, which drops any store, so a shown search skips both
                // its store step and its search step.
                step += shown ? 2 : 1;
                continue;
            }
        }
        // The outcome starts from copies of the entry's words, store and searches; a WorkCancelled
        // thrown before the publish leaves the entry untouched.
        Outcome outcome{&entry, {}, entry.Words, entry.Shown, entry.Searches};
#ifdef TAVIX_HAVE_SHOWN_SEARCH
        if (shown && !outcome.store) {
            // Made on this thread, aside: published with the hits.
            watch.StartStep(step++, entry.Log->Mails.size());
            // The Becky flag decides how ShownStore::Build renders each mail.
            outcome.store = search::ShownStore::Build(entry.Path, *entry.Log, entry.Type == becky_log_type, watch);
            watch.FinishStep();
        }
#endif
        watch.StartStep(step++, entry.Log->Mails.size());
#ifdef TAVIX_HAVE_SHOWN_SEARCH
        if (shown)
            outcome.hits = outcome.store->Hits(shownWord.form, query.mode, entry.Log->Hits, watch);
        else
#endif
            outcome.hits = HitsAfter(*entry.Log, query.bytes, mode, watch);
        outcome.words.Add(query.mode, marked, query.rule);
        RecordSearch(outcome.searches, query);
        watch.FinishStep();
        outcomes.push_back(std::move(outcome));
    }
    // All logs change in one publish, so the windows never see some logs with new hits and others
    // with old ones.
    Publish([&] {
        for (Outcome& outcome : outcomes) {
            outcome.entry->Log->Hits.swap(outcome.hits);
            outcome.entry->Words = std::move(outcome.words);
            outcome.entry->Shown = std::move(outcome.store);
            outcome.entry->Searches = std::move(outcome.searches);
        }
    });
}

HitList OpenLogs::Hits() const
{
    HitList hits;
    for (const auto& entry : logs_) {
        if (!entry->Ticked || !entry->Log || entry->Log->Hits.empty())
            continue;
        const std::set<int>& threads = entry->Log->Hits;
        // Mails are collected in the log's own order; each mail whose thread number is among the
        // hits goes in.
        for (const MailLoginfo& mail : entry->Log->Mails) {
            if (threads.count(mail.ThreadNo) == 0)
                continue;
            hits.Mails.push_back(&mail);
            hits.Logs.push_back(entry.get());
            // Only a thread's top mail (depth 0) adds to the thread count, so each hit thread
            // counts once.
            if (mail.Depth == 0)
                ++hits.Threads;
        }
    }
    return hits;
}

long long OpenLogs::MailCount() const
{
    long long mails = 0;
    for (const auto& entry : logs_) {
        // A missing reader adds nothing to the sum; an unread reader has no mails.
        if (entry->Log)
            mails += static_cast<long long>(entry->Log->Mails.size());
    }
    return mails;
}

}  // namespace session
