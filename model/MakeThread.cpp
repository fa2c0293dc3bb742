#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/ThreadCycleFilter.h"
#include "model/ThreadIdIndex.h"
#include "model/ThreadOrder.h"
#include "model/mailcut.h"

namespace {
using MailIt = std::list<MailLoginfo>::iterator;

// The later (before = true: the nearer one before) or the earlier of two
// candidates, either of which may be -1.
std::int32_t nearer(const ThreadOrder& order, std::int32_t a, std::int32_t b, bool before)
{
    if (a < 0)
        return b;
    if (b < 0)
        return a;
    return order.before(a, b) == before ? b : a;
}

// The mails in the order of a stable sort by the MailLoginfo less-than (equal
// dates keep file order). The list is not relinked here. The first 24 bytes
// of every Date are packed into integers that compare like the bytes, so
// most comparisons touch no record.
std::vector<MailIt> sorted_by_date(std::list<MailLoginfo>& mails)
{
    struct Key {
        std::uint64_t bytes[3];
        MailIt mail;
    };
    std::vector<Key> keys;
    keys.reserve(mails.size());
    for (auto it = mails.begin(); it != mails.end(); ++it) {
        Key key{{0, 0, 0}, it};
        const std::string_view date = it->Date;
        const std::size_t take = date.size() < 24 ? date.size() : 24;
        for (std::size_t i = 0; i < take; ++i)
            key.bytes[i / 8] |= std::uint64_t{static_cast<unsigned char>(date[i])} << (56 - 8 * (i % 8));
        keys.push_back(key);
    }
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
        for (int i = 0; i < 3; ++i) {
            if (a.bytes[i] != b.bytes[i])
                return a.bytes[i] < b.bytes[i];
        }
        return *a.mail < *b.mail;  // same first 24 bytes (or padding): ask the records
    });
    std::vector<MailIt> sorted;
    sorted.reserve(keys.size());
    for (const Key& key : keys)
        sorted.push_back(key.mail);
    return sorted;
}
}  // namespace

// Sort by date, then walk the list once: every mail that names an id
// (InReplyTo or References) is moved directly below the nearest mail holding
// it, looking backwards first and forwards only when nothing stands before;
// the walk goes on with the mail that followed the current one before the
// move, so a mail moved forwards is handled again. Mails are numbered 0..n-1
// in sorted order; a ThreadOrder keeps the current order and an index of
// message ids finds the nearest holder, so each step costs about log n
// instead of a scan of the list. The list's nodes are relinked only once, at
// the end, in the final order; no record is copied or moved.
//
// Id cycles: a link is refused, and the current mail stays where it is as if
// no parent had been found, when the parent found already hangs below the
// current mail through the links the walk has made so far (following from
// the parent, to the mail it was last linked to, and so on, reaches the
// current mail). Such a chain follows the ids, so the rule can only fire on
// mails whose ids lead round in a circle: without cycles the result is that
// of the bare walk. With it, a cycle never leapfrogs for ever: its mails stay
// one thread, under the member whose link was refused.
bool mailcut::MakeThread()
{
    const std::int32_t n = static_cast<std::int32_t>(Mails.size());
    std::vector<MailIt> mail = sorted_by_date(Mails);
    std::vector<std::string_view> ids;
    ids.reserve(static_cast<std::size_t>(n));
    for (const MailIt& it : mail)
        ids.push_back(it->MessageId);

    ThreadOrder order(n);
    ThreadIdIndex index(ids, order);
    ids = {};
    std::vector<std::int32_t> named[2] = {std::vector<std::int32_t>(static_cast<std::size_t>(n)),
                                          std::vector<std::int32_t>(static_cast<std::size_t>(n))};
    for (std::int32_t x = 0; x < n; ++x) {
        named[0][x] = index.find(mail[x]->InReplyTo);
        named[1][x] = index.find(mail[x]->References);
    }
    const std::vector<char> mayCycle = mails_near_id_cycles(index, named);

    std::vector<std::int32_t> depth(static_cast<std::size_t>(n), 0);
    for (std::int32_t x = 0; x < n; ++x)
        depth[x] = mail[x]->Depth;
    std::vector<std::int32_t> linkedTo(static_cast<std::size_t>(n), -1);
    auto hangsBelow = [&linkedTo, n](std::int32_t p, std::int32_t c) {
        std::int32_t steps = 0;
        for (std::int32_t x = p; x >= 0 && steps <= n; x = linkedTo[x], ++steps) {
            if (x == c)
                return true;
        }
        return false;
    };

    for (std::int32_t c = order.first(); c >= 0;) {
        const std::int32_t next = order.next(c);
        const std::int32_t a = named[0][c];
        const std::int32_t b = named[1][c];
        if (a < 0 && b < 0) {
            c = next;
            continue;
        }
        std::int32_t parent = nearer(order, a >= 0 ? index.nearestBefore(a, c) : -1,
                                     b >= 0 && b != a ? index.nearestBefore(b, c) : -1, true);
        if (parent < 0) {
            parent = nearer(order, a >= 0 ? index.nearestAfter(a, c) : -1,
                            b >= 0 && b != a ? index.nearestAfter(b, c) : -1, false);
        }
        if (parent >= 0 && mayCycle[c] && hangsBelow(parent, c))
            parent = -1;
        if (parent >= 0) {
            depth[c] = depth[parent] + 1;
            linkedTo[c] = parent;
            if (order.next(parent) != c) {
                const bool holdsId = index.groupOf(c) >= 0;
                if (holdsId)
                    index.remove(c);
                order.moveAfter(c, parent);
                if (holdsId)
                    index.insert(c);
            }
        }
        c = next;
    }

    for (std::int32_t x = order.first(); x >= 0; x = order.next(x)) {
        mail[x]->Depth = depth[x];
        Mails.splice(Mails.end(), Mails, mail[x]);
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
