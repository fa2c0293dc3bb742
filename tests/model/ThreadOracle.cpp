#include "ThreadOracle.h"

#include <algorithm>
#include <iterator>
#include <unordered_map>
#include <vector>

namespace {

bool names(const MailLoginfo& c, const MailLoginfo& p)
{
    return (!c.InReplyTo.empty() && p.MessageId == c.InReplyTo) ||
           (!c.References.empty() && p.MessageId == c.References);
}

// The finishing rule: every mail from `from` on, in the order as it stands,
// goes below the nearest mail before it that holds an id it names, else the
// nearest after it, unless that one hangs below it through the rule's links;
// then every unlinked mail in order (its depth at most one more than the
// mail above it), each followed by the mails linked below it (the one
// handled last first), a level deeper each.
void finish_by_rule(MailList& mails, MailList::iterator at)
{
    std::vector<MailList::iterator> order;
    std::size_t from = 0;
    for (auto it = mails.begin(); it != mails.end(); ++it) {
        if (it == at)
            from = order.size();
        order.push_back(it);
    }
    const std::size_t n = order.size();
    std::vector<long> parent(n, -1);
    std::vector<std::vector<std::size_t>> children(n);
    for (std::size_t i = from; i < n; ++i) {
        const MailLoginfo& c = *order[i];
        if (c.InReplyTo.empty() && c.References.empty())
            continue;
        long p = -1;
        for (std::size_t j = i; j-- > 0;) {
            if (names(c, *order[j])) {
                p = static_cast<long>(j);
                break;
            }
        }
        for (std::size_t j = i + 1; p < 0 && j < n; ++j) {
            if (names(c, *order[j]))
                p = static_cast<long>(j);
        }
        bool below = false;
        for (long y = p; y >= 0 && !below; y = parent[static_cast<std::size_t>(y)])
            below = static_cast<std::size_t>(y) == i;
        if (p < 0 || below)
            continue;
        parent[i] = p;
        children[static_cast<std::size_t>(p)].push_back(i);
    }
    MailList laid;
    for (std::size_t r = 0; r < n; ++r) {
        if (parent[r] >= 0)
            continue;
        const int above = laid.empty() ? -1 : laid.back().Depth;
        order[r]->Depth = std::min(order[r]->Depth, above + 1);
        std::vector<std::size_t> open{r};
        while (!open.empty()) {
            const std::size_t i = open.back();
            open.pop_back();
            if (parent[i] >= 0)
                order[i]->Depth = order[static_cast<std::size_t>(parent[i])]->Depth + 1;
            laid.splice(laid.end(), mails, order[i]);
            for (const std::size_t child : children[i])
                open.push_back(child);
        }
    }
    mails.splice(mails.end(), laid);
}

}  // namespace

bool thread_oracle(MailList& mails, bool cycleRule, std::size_t maxVisits, std::uint64_t finishAfter)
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
    std::uint64_t made = 0;
    auto it = mails.begin();
    while (it != mails.end()) {
        if (made++ == finishAfter) {
            finish_by_rule(mails, it);
            break;
        }
        if (maxVisits && ++visits > maxVisits)
            return false;
        const auto next = std::next(it);
        MailLoginfo& c = *it;
        if (c.InReplyTo.empty() && c.References.empty()) {
            it = next;
            continue;
        }
        auto matches = [&c](const MailLoginfo& p) { return names(c, p); };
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
