#include "ThreadOracle.h"

#include <iterator>
#include <unordered_map>

bool thread_oracle(MailList& mails, bool cycleRule, std::size_t maxVisits)
{
    mails.sort();  // stable: equal dates keep file order
    // The mail each mail was last linked to (only used by the cycle rule).
    std::unordered_map<const MailLoginfo*, const MailLoginfo*> linkedTo;
    auto hangsBelow = [&linkedTo](const MailLoginfo* p, const MailLoginfo* c) {
        for (const MailLoginfo* x = p; x;) {
            if (x == c)
                return true;
            const auto found = linkedTo.find(x);
            x = found == linkedTo.end() ? nullptr : found->second;
        }
        return false;
    };

    std::size_t visits = 0;
    auto it = mails.begin();
    while (it != mails.end()) {
        if (maxVisits && ++visits > maxVisits)
            return false;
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
        auto parent = mails.end();
        for (auto b = it; b != mails.begin();) {
            --b;
            if (matches(*b)) {
                parent = b;
                break;
            }
        }
        if (parent == mails.end()) {
            for (auto f = next; f != mails.end(); ++f) {
                if (matches(*f)) {
                    parent = f;
                    break;
                }
            }
        }
        if (parent != mails.end() && cycleRule && hangsBelow(&*parent, &c))
            parent = mails.end();
        if (parent != mails.end()) {
            c.Depth = parent->Depth + 1;
            linkedTo[&c] = &*parent;
            const auto after = std::next(parent);
            if (after != it)
                mails.splice(after, mails, it);
        }
        it = next;
    }
    number_threads_oracle(mails);
    return true;
}

void number_threads_oracle(MailList& mails)
{
    int counter = 0;
    for (MailLoginfo& m : mails) {
        if (m.Depth == 0)
            ++counter;
        m.ThreadNo = counter;
    }
}
