#include <cstdint>
#include <iterator>
#include <list>
#include <set>
#include <string>

#include "model/WordMatcher.h"
#include "model/mailcut.h"

// One pass over the list. A mail's search text is Body, a blank, Subject, a
// blank and From; the matcher finds the word across those joins without
// building the text, so nothing is allocated per mail. A mail whose thread
// is already in the result need not be looked at: the mails of a thread
// stand together after MakeThread, so the set is asked once per run of equal
// ThreadNo (the result does not depend on that order, only the work does).
namespace {

// Asks the memory for the texts of a mail the scan will reach soon. The
// mails and their texts lie all over the heap; without this, every mail
// costs several waits on main memory before its scan can start.
inline void PrefetchTexts(const MailLoginfo& m)
{
    __builtin_prefetch(m.Subject.data());
    __builtin_prefetch(m.From.data());
    __builtin_prefetch(m.Body.data());
    if (m.Body.size() > 64)  // an empty text may have no bytes at all
        __builtin_prefetch(m.Body.data() + 64);
}

// The record itself spans several cache lines (its strings, then ThreadNo).
inline void PrefetchRecord(const MailLoginfo& m)
{
    const char* p = reinterpret_cast<const char*>(&m);
    for (std::size_t off = 0; off < sizeof(MailLoginfo); off += 64)
        __builtin_prefetch(p + off);
}

// Walks the mails in list order, keeping the next mail's texts and the mail
// after it on their way into the cache while the current one is scanned.
template <typename Visit>
void ForEachMail(const MailList& mails, Visit visit)
{
    const auto end = mails.end();
    auto it = mails.begin();
    if (it == end)
        return;
    auto next = std::next(it);
    if (next != end)
        PrefetchRecord(*next);
    for (; it != end; it = next) {
        next = std::next(it);
        if (next != end) {
            PrefetchTexts(*next);
            const auto after = std::next(next);
            if (after != end)
                PrefetchRecord(*after);
        }
        visit(*it);
    }
}

// Whether the thread of the mail looked at last is in a set, asked of the
// set once per run of equal ThreadNo.
class ThreadHitCache {
public:
    explicit ThreadHitCache(const std::set<int>& hits) : hits_(hits) {}

    bool IsHit(int thread)
    {
        if (!known_ || thread != thread_) {
            thread_ = thread;
            hit_ = hits_.count(thread) != 0;
            known_ = true;
        }
        return hit_;
    }
    // The current thread has just been put into the set.
    void MarkHit() { hit_ = true; }

private:
    const std::set<int>& hits_;
    int thread_ = 0;
    bool known_ = false;
    bool hit_ = false;
};

bool IsSerchMode(int mode) { return mode == SerchAnd || mode == SerchOr || mode == SerchNew; }

// Mails looked at between two reports of the search's progress.
constexpr std::uint64_t kMailsPerReport = 4096;

}  // namespace

void mailcut::SerchInto(char* word, int mode, const std::set<int>& before, std::set<int>& hits,
                        WorkProgress& progress) const
{
    WordMatcher matcher;
    matcher.SetWord(word);
    auto matches = [&matcher](const MailLoginfo& m) { return matcher.Match(m.Body, m.Subject, m.From); };
    progress.StepTotal(Mails.size());
    std::uint64_t seen = 0;
    auto count = [&progress, &seen] {
        if (++seen % kMailsPerReport == 0)
            progress.Advance(seen);
    };

    if (mode == SerchAnd) {
        ThreadHitCache wasHit(before);
        ThreadHitCache isKept(hits);
        ForEachMail(Mails, [&](const MailLoginfo& m) {
            count();
            if (!wasHit.IsHit(m.ThreadNo) || isKept.IsHit(m.ThreadNo))
                return;
            if (matches(m)) {
                hits.insert(m.ThreadNo);
                isKept.MarkHit();
            }
        });
    } else {
        ThreadHitCache isHit(hits);
        ForEachMail(Mails, [&](const MailLoginfo& m) {
            count();
            if (isHit.IsHit(m.ThreadNo))
                return;  // inserting it again would change nothing
            if (matches(m)) {
                hits.insert(m.ThreadNo);
                isHit.MarkHit();
            }
        });
    }
    progress.Advance(seen);
}

std::set<int> mailcut::SerchHits(const std::string& word, int mode, const std::set<int>& before,
                                 WorkProgress& progress) const
{
    if (!IsSerchMode(mode))
        return before;
    std::set<int> hits;
    if (mode == SerchOr)
        hits = before;
    std::string folded = word;
    SerchInto(folded.data(), mode, before, hits, progress);
    return hits;
}

int mailcut::Serch(char* word, int mode)
{
    if (!IsSerchMode(mode))
        return static_cast<int>(Hits.size());
    if (mode == SerchAnd) {
        std::set<int> kept;
        SerchInto(word, mode, Hits, kept, Progress());
        Hits.swap(kept);
    } else {
        // OR and NEW only add: straight into Hits, no copy.
        if (mode == SerchNew)
            Hits.clear();
        SerchInto(word, mode, Hits, Hits, Progress());
    }
    return static_cast<int>(Hits.size());
}
