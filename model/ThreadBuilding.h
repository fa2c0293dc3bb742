#pragma once
// Thread building with its work bounded (mailcut::MakeThread is this with
// the usual budget), and what a test can learn of that work.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/MailList.h"
#include "platform/core/WorkProgress.h"

class mailcut;

struct ThreadWork {
    // Rounds of the walk: a mail handled, a glued run handled as one.
    std::uint64_t rounds = 0;
    // The visits the plain walk makes up to the same point (a glued run
    // counts each of its mails).
    std::uint64_t walkVisits = 0;
    // The budget ran out: the mails from there on were placed by the rule
    // that finishes thread building.
    bool finishedByRule = false;
};

// The rounds the walk may take on n mails before the rule finishes it.
std::uint64_t thread_budget(std::int64_t n);

// mailcut::MakeThread with a budget of rounds (0: the rule places every
// mail); what it did goes to *work when given, and to log.Threading.
bool make_thread(mailcut& log, std::uint64_t budget, ThreadWork* work = nullptr);

// The same threading worked out aside, for mails that others may be reading:
// mails (of one list or of lists of one family) in file order, each taken as
// a reader leaves it (Depth 0); nothing of them changes. The final order and
// each one's depth; the thread numbers follow from the depths.
struct ThreadPlan {
    std::vector<MailList::iterator> order;
    std::vector<std::int32_t> depth;  // of order[i]
    ThreadWork work;
    std::vector<MailList::iterator> byDate;  // the mails in date order (equal dates in file order)
};

// The three marks of mail's ids (ThreadingState::IdMarks) appended to marks.
void append_id_marks(const MailLoginfo& mail, std::vector<std::uint32_t>& marks);
// A 32-bit mark of an id: equal ids, equal marks (0 for "").
std::uint32_t thread_id_mark(std::string_view id);
ThreadPlan plan_threads(const std::vector<MailList::iterator>& mails, std::uint64_t budget,
                        WorkProgress& progress = NoProgress());
