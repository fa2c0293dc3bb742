#pragma once
// The open logs, in opening order: the one owner of the rules for opening,
// closing, loading, ticking and searching them and for collecting the hits.
// The desktop program draws its file list and its viewers from this list;
// tavix-cli runs its commands on it. No Qt here.
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/SearchMode.h"
#include "model/SearchWords.h"
#include "model/mailcut.h"
#include "platform/core/LogFile.h"
#include "platform/core/WorkProgress.h"

namespace search {
class ShownStore;
}

namespace session {

// One search as the user asked for it.
struct SearchQuery {
    SearchMode mode = SearchMode::New;
    SearchRule rule = SearchRule::Bytes;
    std::string text;  // the word as typed (UTF-8): the shown rule compares it
    // The byte rule's word: its code page 932 form; std::nullopt for a word
    // that code page cannot hold, which occurs in no mail.
    std::optional<std::string> bytes;
};

// What OpenLogs::Reload did.
enum class ReloadKind {
    Unchanged,  // the file has the size and time of the last read: nothing changed
    TailRead,   // the file only grew: what was appended was read and threaded with the rest
    Reloaded,   // the file was rewritten (or had never been read): read again whole
    Failed,     // the file cannot be read: the log stays as it was (ReadError tells why)
    Cancelled,  // the user stopped it: the log stays as it was
};

struct ReloadResult {
    ReloadKind kind = ReloadKind::Failed;
    // TailRead: the mails the tail read read beyond those read again (see
    // readAgain); Reloaded: the mails the log has now.
    std::size_t newMails = 0;
    // Bytes read from the file: by the tail read (from the last point
    // between mails on), and to compare and make the checked blocks.
    std::uint64_t tailBytes = 0;
    std::uint64_t checkedBytes = 0;
    // TailRead: mails read again because they stood at the old end unsettled
    // (a Becky mail whose "." had no line feed yet, a Notes document the end
    // of the file closed); they keep their records when their date and ids
    // read the same.
    std::size_t readAgain = 0;
    // TailRead: old records that went (unsettled mails that read otherwise);
    // every other old record stays where it was in memory.
    std::size_t dropped = 0;
    // TailRead: the new mails were placed among the old ones, which kept
    // their order (true), or every mail was threaded again (false).
    bool placed = false;
    // The log's hits were worked out anew for its searches since the last
    // new one (it had some): a result window that shows them is refilled
    // from OpenLogs::Hits.
    bool hitsRedone = false;
    std::string error;  // Failed: the system's text
};

// What the windows attach to an open log (the viewer that shows it). Not
// owned by the list; the one who attached it detaches it before it goes.
class LogView {
public:
    virtual ~LogView() = default;
    // The last step of a load, on the loading thread, after reading and
    // threading a log with mails and before the log counts as loaded:
    // builds aside what LogLoaded shows (the viewer's tree), reporting to
    // progress (within the current step) and stopping with WorkCancelled at
    // its cancel wish. It changes nothing a window shows.
    virtual void PrepareLoaded(const mailcut& /*log*/, WorkProgress& /*progress*/) {}
    // The log has just been loaded (read, and threaded when it has mails).
    virtual void LogLoaded() = 0;
    // The load ended without the log loaded (failed, threw or cancelled):
    // what PrepareLoaded built goes.
    virtual void LoadDropped() {}
    // The log was read again (OpenLogs::Reload: TailRead or Reloaded), all
    // of it changed inside the publish that calls this: show it again. For
    // TailRead the old mails' records stay where they were (but for
    // ReloadResult::dropped ones), in a new order, and PrepareLoaded was not
    // called; for Reloaded every record is new (the old ones go when this
    // returns) and PrepareLoaded built aside what to show. Whatever holds
    // pointers to the log's mails (a result window) lets go of them or
    // refills from OpenLogs::Hits before anything paints. By default:
    // LogLoaded.
    virtual void LogReloaded(const ReloadResult& /*result*/) { LogLoaded(); }
};

struct OpenLog {
    std::string Path;              // exactly as given to Open
    platform::FileIdentity File;   // the file it named then: the log's identity
    int Type = -1;                 // detected log type
    std::unique_ptr<mailcut> Log;  // reader of that type; owns the mails
    bool Loaded = false;           // read (and threaded) successfully
    bool Ticked = false;           // takes part in searches and in the hit list
    std::string ReadError;         // the system's text of the last failed read
    SearchWords Words;             // of the searches since the last new one
    // The searches that made the log's hits, since the last new one: a
    // reload works the hits out again from them.
    std::vector<SearchQuery> Searches;
    LogView* View = nullptr;       // who shows it, if anyone
    // What the viewer shows of every mail, in its compared form: made by the
    // first search by that rule, reused by later ones, gone with the reader.
    std::shared_ptr<const search::ShownStore> Shown;
    // The user has been told that the file changed (or went) since it was
    // loaded; told once per log, by whichever window shows its mails.
    mutable bool SourceChangeTold = false;
};

// Whether this build searches by what the viewer shows (it needs the
// message layer, which the Windows cross build leaves out).
bool ShownSearchAvailable();
// Whether a word normalises to nothing by the shown rule (U+FEFF alone):
// the search box and tavix-cli refuse it as they refuse an empty word.
// False where the rule is not built.
bool ShownWordIsEmpty(const std::string& word);
// Whether a word for the search by what is shown is not well-formed UTF-8
// (it could match nothing: the caller says so instead).
bool ShownWordNotUtf8(const std::string& word);

enum class OpenResult {
    Opened,         // appended, unticked, not read
    AlreadyOpen,    // the same path text, or the same file under another path, is open
    CannotRead,     // missing, not a regular file, or unreadable
    UnknownFormat,  // readable, but in neither log format
    Cancelled,      // the user stopped the format detection (the desktop program)
};

// The mails of every hit thread of the ticked logs, in list order and
// thread order, and the number of hit threads (their top mails).
struct HitList {
    std::vector<const MailLoginfo*> Mails;
    std::vector<const OpenLog*> Logs;  // the log of each mail (same index)
    long long Threads = 0;
};

class OpenLogs {
public:
    OpenLogs() = default;
    OpenLogs(const OpenLogs&) = delete;
    OpenLogs& operator=(const OpenLogs&) = delete;

    // Refuses a path text already open (byte for byte), a file already open
    // under another path (a link, "./x", "a//b": the same file identity) and
    // a file in no known format; otherwise appends it unticked and
    // unloaded. Reads only as far as format detection does, which for a
    // file of neither format is to its end: progress (nullptr: nobody
    // watches) counts its bytes as one step, and its cancel wish stops the
    // detection with WorkCancelled, nothing appended. The append is
    // published (see SetPublisher). For CannotRead, error (when given)
    // receives the system's text.
    OpenResult Open(const std::string& path, std::string* error = nullptr, WorkProgress* progress = nullptr);
    // Removes entry index with its log; an index out of range does nothing.
    // Whoever shows its mails must have let go of them before.
    void Close(std::size_t index);
    // Removes every entry, first to last.
    void CloseAll();

    std::size_t Count() const { return logs_.size(); }
    bool Empty() const { return logs_.empty(); }
    OpenLog& operator[](std::size_t index) { return *logs_[index]; }
    const OpenLog& operator[](std::size_t index) const { return *logs_[index]; }
    // Index of the entry with this exact path text, or -1.
    long IndexOf(const std::string& path) const;
    // Index of an entry of this list, or -1.
    long IndexOf(const OpenLog& entry) const;

    // Loading and searching may run on a worker thread while the windows
    // read the entries. Every change they can see (Loaded, the reader that
    // Log holds, ReadError, the hits, Words, the view's LogLoaded) is made
    // inside one call of publish, which runs it where and when the windows
    // may see it (the desktop program: on its thread, the worker waiting);
    // only the reading into a log not loaded yet, which no window looks at,
    // happens outside. Without a publisher a change runs at once.
    using Publisher = std::function<void(const std::function<void()>&)>;
    void SetPublisher(Publisher publish) { publish_ = std::move(publish); }

    // Reads and threads log index unless that has already succeeded, then
    // tells its view. A log without mails tells "データがありません" and
    // counts as loaded. A read
    // that fails (its system text in ReadError), or throws, leaves the log
    // empty (no mails, no hits) and unloaded, so the next try starts clean;
    // the exception goes on. progress (nullptr: nobody watches) counts
    // kLoadSteps steps: reading (bytes of the file), threading, and the
    // view's PrepareLoaded (its tree); its cancel wish stops the load with
    // WorkCancelled in any of them, the log left as on a failed read.
    static constexpr int kLoadSteps = 3;
    bool Load(std::size_t index, WorkProgress* progress = nullptr) { return Load(*logs_[index], progress); }
    bool Load(OpenLog& entry, WorkProgress* progress = nullptr);

    // Reads log index again once its file changed (the desktop program's
    // 再読み込み; a log not loaded yet is loaded). When the file only grew (it
    // is larger, and the first and last 64 KiB of what was read are
    // unchanged), only what was appended is read, from the last point
    // between mails on, and threaded with the rest: the result is that of a
    // load of the whole grown file. Otherwise (rewritten, shrunk, the same
    // size with another time, or another file at the path) it is read again
    // whole. Everything is worked out aside and published at once: the
    // mails, the threads, the hits (worked out again for the searches that
    // made them), the stamp; the store of shown text goes; SourceChangeTold
    // is reset; the view is told (LogView::LogReloaded). Unchanged, Failed
    // and Cancelled change no mail, thread or hit. progress (nullptr: nobody
    // watches) counts kReloadSteps steps: reading, threading, the hits, and
    // the view's PrepareLoaded (a whole reload); its cancel wish gives
    // Cancelled.
    static constexpr int kReloadSteps = 4;
    ReloadResult Reload(std::size_t index, WorkProgress* progress = nullptr) { return Reload(*logs_[index], progress); }
    ReloadResult Reload(OpenLog& entry, WorkProgress* progress = nullptr);

    void Tick(std::size_t index, bool ticked) { logs_[index]->Ticked = ticked; }

    // One search over the ticked logs, in list order, loading those not
    // loaded yet. word is the code page 932 form of the search word;
    // std::nullopt stands for a word that code page cannot hold, which occurs
    // in no mail. Logs that cannot be read are left out. The new hits and
    // words of every log are worked out aside and published together at
    // the end. progress (nullptr: nobody watches) counts per ticked log
    // kLoadSteps for its load when it is not loaded yet and one for its search;
    // its cancel wish stops the search with WorkCancelled: every log keeps
    // the hits and words it had, while a log whose load finished stays
    // loaded.
    // The shown rule makes a log's store of compared text first when it has
    // none (one more step of progress for that log), and keeps it with the
    // log; a word that normalises to nothing finds nothing.
    void Search(const SearchQuery& query, WorkProgress* progress = nullptr);
    // The byte rule with a mode number of mailcut::Serch.
    void Search(const std::optional<std::string>& word, int mode, WorkProgress* progress = nullptr);
    // Searches one log (loading it first when needed) with a fresh copy of
    // the word, since the search folds it in place; false when the log
    // cannot be read.
    bool SearchLog(OpenLog& entry, const std::optional<std::string>& word, int mode);

    HitList Hits() const;
    // Sum of the mail counts of all open logs, ticked or not (an unread log
    // counts 0).
    long long MailCount() const;

private:
    void Reset(OpenLog& entry);
    void Publish(const std::function<void()>& change);
    // Load as steps firstStep .. firstStep + kLoadSteps - 1 of progress.
    bool LoadSteps(OpenLog& entry, WorkProgress& progress, int firstStep);

    std::vector<std::unique_ptr<OpenLog>> logs_;
    Publisher publish_;
};

// Adds query to the searches that made a log's hits (a new search starts
// them afresh).
void RecordSearch(std::vector<SearchQuery>& searches, const SearchQuery& query);

// Format detection with its two failures told apart: Opened with the
// detected type, UnknownFormat, or CannotRead with the system's text in error.
// progress (nullptr: nobody) counts the bytes read and may cancel it
// (WorkCancelled).
OpenResult DetectLog(const std::string& path, int& type, std::string& error, WorkProgress* progress = nullptr);

}  // namespace session
