#pragma once
// The container of one parsed log. The readers (becky, note) derive from it
// and override Read; thread building and the word search work on its lists.
#include <set>
#include <string>
#include <vector>

#include "model/MailList.h"
#include "model/LogStamp.h"
#include "model/LogTail.h"
#include "model/MailLoginfo.h"
#include "model/MailNodePool.h"
#include "model/TextArena.h"
#include "platform/core/WorkProgress.h"

// What the last threading of a log leaves for threading mails appended to
// it later (model/ThreadAppend.h).
struct ThreadingState {
    // The walk ended within its budget: the order is the plain walk's.
    bool Exact = true;
    // At least as many visits as the plain walk makes on these mails.
    std::uint64_t Visits = 0;
    // The Date that sorts last ("" without mails).
    std::string LatestDate;
    // Every mail in date order (equal dates in file order), and per mail
    // three marks of its ids (model/ThreadAppend.h, thread_id_mark): its
    // own, In-Reply-To's and References', so that the ids of all mails can
    // be looked over without visiting the records.
    std::vector<MailList::iterator> ByDate;
    std::vector<std::uint32_t> IdMarks;
};

// Search modes of mailcut::Serch.
constexpr int SerchAnd = 0;
constexpr int SerchOr = 1;
constexpr int SerchNew = 2;

class mailcut {
public:
    mailcut();
    // A log whose mails may later be handed over to family (TakeOver): its
    // list nodes come from a pool of family's.
    explicit mailcut(const mailcut* family);
    virtual ~mailcut();

    mailcut(const mailcut&) = delete;
    mailcut& operator=(const mailcut&) = delete;

    // Appends the file's mails to Mails in file order. Returns false when the
    // file cannot be opened or a read of it fails, and then appends nothing
    // of that file; ReadError then tells why.
    virtual bool Read(std::string fileName) = 0;

    // The system's text for the failure of the last Read that returned
    // false, such as "Input/output error"; empty after a successful Read.
    const std::string& ReadError() const { return readError_; }

    // Sorts Mails by date and moves every reply below the mail it answers;
    // sets Depth and ThreadNo. Called once, after a successful Read with mails.
    bool MakeThread();
    // Numbers the threads of the list as it stands (MakeThread numbers them
    // while it puts the mails in their final order).
    bool NumberThreads();

    // Word search over whole threads. The word is folded in place (A-Z to
    // a-z). Returns the size of Hits afterwards.
    int Serch(char* word, int mode);
    // The hit set that a search for word in mode would leave when the hits
    // so far were before; neither Hits nor word changes, so it may run
    // while others read the log. Counts the mails looked at as the
    // current step's units of progress, and stops with its cancel wish.
    std::set<int> SerchHits(const std::string& word, int mode, const std::set<int>& before,
                            WorkProgress& progress = NoProgress()) const;

    // Where Read, MakeThread and the search report how far they have come
    // and learn the wish to stop (they then throw WorkCancelled, and what
    // the log holds afterwards is of no use: throw the reader away).
    // nullptr: nobody watches. The progress must outlive its use here.
    void SetProgress(WorkProgress* progress) { progress_ = progress; }
    WorkProgress& Progress() const { return progress_ ? *progress_ : NoProgress(); }

    // A file of at least this many bytes is read in two halves, each on a
    // thread of its own, where the machine has two cores (the outcome is
    // that of one reading). 0: every file that can be cut; tests set it.
    std::uint64_t TwoCoresFrom;

private:
    MailNodePool nodes_;            // the nodes of Mails; goes after them

public:
    std::string StartMarker;        // "START FILE READ TAVIX"
    MailList Mails;                 // records never move in memory
    std::set<int> Hits;             // ThreadNo of every hit thread
    TextArena Texts;                // the bytes of every text of Mails
    LogStamp Stamp;                 // the file as the last successful Read found it
    LogTail Tail;                   // where that Read ended, for a reload
    // The mails that start at Tail.Resume or later, in file order: a reload
    // of the grown file reads them again.
    std::vector<MailLoginfo*> Unsettled;
    ThreadingState Threading;       // what the last MakeThread left

    // Sets Tail to marks and Unsettled from the end of Mails (in file order,
    // as a read leaves them).
    void SetTail(const LogTail& marks);

    // Appends other's mails (other must be of this log's family) and takes
    // over the bytes of their texts; other is left empty.
    void TakeOver(mailcut& other);

protected:
    // For a reader's Read: where Mails and Texts stood before it, and the
    // way back there when a read fails (error: the system's text for it).
    struct ReadStart {
        std::size_t mails;
        TextArena::Mark texts;
    };
    ReadStart BeginRead();
    // Appends a finished mail: the body built at the arena's tip, copies of
    // the other texts in the arena, Depth and ThreadNo 0.
    // start and end: the mail's range in the file (MailLoginfo::RangeStart, RangeEnd).
    void AppendMail(std::string_view subject, std::string_view date, std::string_view from,
                    std::string_view messageId, std::string_view inReplyTo, std::string_view references,
                    std::uint64_t start, std::uint64_t end);
    bool FailRead(const ReadStart& start, const std::string& error);

private:
    // The search itself (the word is folded in place): AND puts into hits
    // the threads of before that hold the word; OR and NEW add to hits.
    void SerchInto(char* word, int mode, const std::set<int>& before, std::set<int>& hits,
                   WorkProgress& progress) const;

    std::string readError_;
    WorkProgress* progress_ = nullptr;
};
