/*
 * Builds the shape logs on one helper, Mail, which gives a record the id text "s<number>" as both
 * Subject and MessageId, a date key padded to twelve digits, and In-Reply-To and References only
 * for numbers of zero or more; each shape chooses those numbers and pushes the records in file
 * order.
 */
#include "ThreadShapes.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace thread_shapes {
namespace {

MailText Date(TextArena& texts, std::int64_t t)
{
    char text[40];
    // Padding makes text order follow number order: 000000000009 sorts before 000000000010.
    std::snprintf(text, sizeof text, "2003/05/17 %012lld", static_cast<long long>(t));
    return texts.Keep(text);
}

MailText Id(TextArena& texts, std::int64_t i)
{
    return texts.Keep("s" + std::to_string(i));
}

MailLoginfo Mail(TextArena& texts, std::int64_t id, std::int64_t date, std::int64_t inReplyTo,
                 std::int64_t references)
{
    MailLoginfo m;
    m.Subject = Id(texts, id);
    m.MessageId = Id(texts, id);
    m.Date = Date(texts, date);
    if (inReplyTo >= 0)
        m.InReplyTo = Id(texts, inReplyTo);
    if (references >= 0)
        m.References = Id(texts, references);
    return m;
}

}  // namespace

MailList BackwardsChain(TextArena& texts, int n, bool namesGrandparent, int copies)
{
    MailList mails;
    for (int i = 0; i < n; ++i) {
        // Dates run from n down to 1, so date order reverses file order; mail 0 answers nothing.
        const MailLoginfo m = Mail(texts, i, n - i, i - 1, namesGrandparent && i >= 2 ? i - 2 : -1);
        for (int c = 0; c < copies; ++c)
            mails.push_back(m);
    }
    return mails;
}

MailList BackwardsChainWithLeaves(TextArena& texts, int chainMails)
{
    MailList mails;
    for (int i = 0; i < chainMails; ++i) {
        // With chainMails 2 the dates are 4, 3, 2, 1: each leaf just before its chain mail.
        const std::int64_t at = 2 * static_cast<std::int64_t>(chainMails - i);
        mails.push_back(Mail(texts, 2 * i, at, i > 0 ? 2 * (i - 1) : -1, -1));
        mails.push_back(Mail(texts, 2 * i + 1, at - 1, 2 * i, -1));
    }
    return mails;
}

MailList BackwardsBinaryTree(TextArena& texts, int n, int copies)
{
    MailList mails;
    for (int i = 0; i < n; ++i) {
        // Mails 1 and 2 answer 0, mails 3 and 4 answer 1.
        const MailLoginfo m = Mail(texts, i, n - i, i > 0 ? (i - 1) / 2 : -1, -1);
        for (int c = 0; c < copies; ++c)
            mails.push_back(m);
    }
    return mails;
}

MailList SharedIdInPriorityOrder(TextArena& texts, int pairs, std::uint32_t (*priority)(std::int32_t))
{
    // Mail numbers 0 .. pairs-1 are the parents, pairs .. 2*pairs-1 the
    // replies (dates rise in file order, so numbers are file places).
    std::vector<std::int32_t> replies(static_cast<std::size_t>(pairs));
    for (int k = 0; k < pairs; ++k)
        replies[k] = pairs + k;
    // Ties fall back on the number, so the order is total.
    std::sort(replies.begin(), replies.end(), [priority](std::int32_t a, std::int32_t b) {
        const std::uint32_t pa = priority(a);
        const std::uint32_t pb = priority(b);
        return pa != pb ? pa < pb : a < b;
    });
    std::vector<int> parentOf(static_cast<std::size_t>(pairs));
    // If reply pairs + 3 ranks first, parentOf[3] is 0, so that reply answers parent 0.
    for (int k = 0; k < pairs; ++k)
        parentOf[replies[k] - pairs] = k;
    MailList mails;
    for (int k = 0; k < pairs; ++k)
        mails.push_back(Mail(texts, k, k, -1, -1));
    const MailText shared = texts.Keep("shared");
    for (int j = 0; j < pairs; ++j) {
        MailLoginfo m = Mail(texts, pairs + j, pairs + j, parentOf[j], -1);
        // Set after Mail, so Subject keeps the reply's own id.
        m.MessageId = shared;
        mails.push_back(m);
    }
    return mails;
}

std::uint32_t UnkeyedPriority(std::int32_t x)
{
    // Two rounds of shift, xor and multiply, with the top 32 bits kept; no seed enters, so a
    // number always gets one priority.
    std::uint64_t z = static_cast<std::uint64_t>(x) + 0x9e3779b97f4a7c15ULL;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return static_cast<std::uint32_t>(z >> 32);
}

}  // namespace thread_shapes
