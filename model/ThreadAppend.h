#pragma once
// Threading the mails that a reload read from the grown end of a log, with
// the result exactly that of threading the whole grown log afresh (the plain
// walk of model/ThreadBuilding.h, within its budget), worked out aside while
// others read the log, then applied at once.
//
// The mails in date order fall into three runs: the old mails that sort
// before the earliest new one (the settled run, P), the old ones that sort
// after it (the late run, L; usually a few mails of a sender's clock running
// ahead, or none), and the new ones (N). A mail of P looks for its parent
// among the mails holding an id it names, the nearest before it, else the
// nearest after it; while the walk is in P, every mail of P stands before
// every mail of L and N, so a holder in P always comes first. So when every
// mail of P that names an id a mail of L or N holds also names one that
// another mail of P holds, the walk over the grown log does in P exactly
// what it did in the old log: no mail of P takes a parent outside P, the
// mails of L and N stand after P untouched, and no move of a P mail reaches
// them.
// So when the walk leaves P, the old mails of P stand in their old final
// order with their old depths, never to move again (the walk is past them),
// and the late and new mails follow in date order. Only the walk from there
// on is done here: over L and N, with the mails of P that hold an id they
// name as the parents they may find, and in the old order. A mail of L or N
// that comes to hang below a P mail stands directly after it (or after
// others so placed); the rest follow the last P mail. The P mails keep their
// places, depths and thread numbers.
//
// The budget: the whole walk would stop at thread_budget(n) rounds, which a
// round count made of visits can only reach when the plain walk's visits do.
// The log keeps an upper bound of the plain walk's visits on its mails
// (ThreadingState::Visits); this walk counts its own. When the two together
// stay within the grown log's budget, the whole walk ends within its budget
// and its result is the plain walk's, which this is. Otherwise, or when the
// old threading ended by the budget's rule, or a P mail names a new id, the
// whole grown log is threaded again in file order (ThreadPlan).
//
// The old mails are looked over by the marks of their ids kept in date order
// (ThreadingState::ByDate, IdMarks): one sequential pass finds the holders of
// the ids L and N name and the namers of the ids they hold, a binary search
// the late run; no record is visited unless its marks match.
//
// The log's unsettled mails (mailcut::Unsettled, read again by the tail)
// come back as the tail's first mails: with the same start, date and ids
// they stay the log's records, taking the new texts and end; otherwise they
// go, and the whole log is threaded again.
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "model/MailList.h"
#include "model/ThreadBuilding.h"
#include "model/mailcut.h"
#include "platform/core/WorkProgress.h"

struct AppendPlan {
    enum class Kind {
        Placed,  // the late and new mails placed among the old ones
        Whole,   // every mail threaded again
    };
    // Why a plan threads the whole log again.
    enum class Why {
        None,
        NotExact,      // the old threading was finished by the budget's rule (or left no state)
        Unsettled,     // the unsettled mails read otherwise
        OldNamesNew,   // a settled old mail takes a late or new mail as its parent
        Budget,        // the visits would pass the grown log's budget
    };
    struct Placed {
        MailList::iterator mail;
        std::int32_t depth;
        std::int32_t threadNo;
    };
    // Mails placed directly after an old mail (tail: after all of them), in order.
    struct Group {
        MailList::iterator after;
        bool tail = false;
        std::vector<Placed> mails;
    };

    Kind kind = Kind::Whole;
    Why why = Why::None;
    // The unsettled mails keep their records and take the new texts.
    bool replaced = false;
    std::size_t unsettled = 0;
    std::size_t newMails = 0;   // the tail's mails beyond as many as were unsettled
    std::size_t lateMails = 0;  // Placed: old mails placed again (L)
    std::uint64_t walkVisits = 0;  // Placed: visits of the walk done here

    // Placed.
    std::vector<Group> groups;
    int lastSettledThread = 0;     // thread number of the last P mail (0: none)
    std::set<int> touched;         // old thread numbers (<= lastSettledThread) whose mails change
    std::vector<MailList::iterator> late;  // L
    std::vector<MailList::iterator> replacedSettled;  // the replaced unsettled mails in P
    std::size_t settled = 0;       // P's mails: the first of the log's mails by date
    std::vector<MailList::iterator> walked;  // L and N in date order: the rest by date after applying
    // Whole.
    ThreadPlan whole;
    std::vector<MailList::iterator> dropped;  // the unsettled mails that go
    std::vector<int> kept;  // old thread number -> the new one, or 0 where its mails changed
    std::vector<std::uint32_t> marks;  // Placed: of walked; Whole: of whole.byDate

    // The log's threading state after applying (besides its mails by date).
    bool exact = true;
    std::uint64_t visits = 0;
    std::string latestDate;

    // The number after applying of old thread oldNo when it keeps exactly its
    // mails (and their texts), else 0.
    int KeptThread(int oldNo) const;
};

// The plan for tail's mails (of log's family, in file order: a tail read from
// log.Tail.Resume on) joining log. Neither log nor tail changes. Stops with
// WorkCancelled at progress's cancel wish.
AppendPlan plan_append(mailcut& log, mailcut& tail, WorkProgress& progress = NoProgress());

// Every thread of the log after applying whose mails (or their texts) are not
// those of one old thread: its number then and its mails in their order then
// (the records as they will read). Before applying; nothing changes.
void for_each_changed_thread(const mailcut& log, const mailcut& tail, const AppendPlan& plan,
                             const std::function<void(int threadNo, const std::vector<const MailLoginfo*>& mails)>& visit);

// Applies plan: log takes over tail's mails (tail is left empty) and their
// texts, its mails stand in the grown log's thread order with their depths
// and thread numbers, and it takes tail's Stamp, Tail, Unsettled and the
// plan's threading. The records of the old mails stay where they are in
// memory (the dropped unsettled ones go).
void apply_append(mailcut& log, mailcut& tail, AppendPlan& plan);
