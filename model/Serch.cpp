#include <set>

#include "model/WordMatcher.h"
#include "model/mailcut.h"

// One pass over the list. A mail's search text is Body, a blank, Subject, a
// blank and From; the matcher finds the word across those joins without
// building the text, so nothing is allocated per mail. A mail whose thread
// is already in the result need not be looked at: the mails of a thread
// stand together after MakeThread, so the set is asked once per run of equal
// ThreadNo (the result does not depend on that order, only the work does).
int mailcut::Serch(char* word, int mode)
{
    if (mode != SerchAnd && mode != SerchOr && mode != SerchNew)
        return static_cast<int>(Hits.size());

    WordMatcher matcher;
    matcher.SetWord(word);
    auto matches = [&matcher](const MailLoginfo& m) { return matcher.Match(m.Body, m.Subject, m.From); };

    if (mode == SerchAnd) {
        std::set<int> kept;
        bool lastKnown = false, lastIsHit = false;
        int lastThread = 0;
        for (const MailLoginfo& m : Mails) {
            if (!lastKnown || m.ThreadNo != lastThread) {
                lastThread = m.ThreadNo;
                lastIsHit = Hits.count(m.ThreadNo) != 0;
                lastKnown = true;
            }
            if (!lastIsHit || kept.count(m.ThreadNo) != 0)
                continue;
            if (matches(m))
                kept.insert(m.ThreadNo);
        }
        Hits.clear();
        Hits.insert(kept.begin(), kept.end());
        return static_cast<int>(Hits.size());
    }

    if (mode == SerchNew)
        Hits.clear();
    bool lastKnown = false, lastIsHit = false;
    int lastThread = 0;
    for (const MailLoginfo& m : Mails) {
        if (!lastKnown || m.ThreadNo != lastThread) {
            lastThread = m.ThreadNo;
            lastIsHit = Hits.count(m.ThreadNo) != 0;
            lastKnown = true;
        }
        if (lastIsHit)
            continue;  // inserting it again would change nothing
        if (matches(m)) {
            Hits.insert(m.ThreadNo);
            lastIsHit = true;
        }
    }
    return static_cast<int>(Hits.size());
}
