#include <iterator>

#include "model/mailcut.h"

// Straight walk over the list: parents are found by linear scans.
bool mailcut::MakeThread()
{
    Mails.sort();  // stable: equal dates keep file order
    auto it = Mails.begin();
    while (it != Mails.end()) {
        const auto next = std::next(it);
        MailLoginfo& c = *it;
        if (c.InReplyTo.empty() && c.References.empty()) {
            it = next;
            continue;
        }
        auto matches = [&c](const MailLoginfo& p) {
            return (!c.InReplyTo.empty() && p.MessageId == c.InReplyTo) ||
                   (!c.References.empty() && p.MessageId == c.References);
        };
        auto parent = Mails.end();
        for (auto b = it; b != Mails.begin();) {
            --b;
            if (matches(*b)) {
                parent = b;
                break;
            }
        }
        if (parent == Mails.end()) {
            for (auto f = next; f != Mails.end(); ++f) {
                if (matches(*f)) {
                    parent = f;
                    break;
                }
            }
        }
        if (parent != Mails.end()) {
            c.Depth = parent->Depth + 1;
            const auto after = std::next(parent);
            if (after != it)
                Mails.splice(after, Mails, it);
        }
        it = next;
    }
    return NumberThreads();
}

bool mailcut::NumberThreads()
{
    int counter = 0;
    for (MailLoginfo& m : Mails) {
        if (m.Depth == 0)
            ++counter;
        m.ThreadNo = counter;
    }
    return true;
}
