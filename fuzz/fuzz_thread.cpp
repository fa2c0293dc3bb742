// Thread building against the plain walk: the bytes make a log of up to 200
// mails whose ids come from a pool of four shared ids and one unique id per
// mail, naming shared ids, their neighbours' ids (chains, forwards or
// backwards in date) or nothing; the fast MakeThread must give the walk's
// order, Depth and ThreadNo exactly (with the rule that refuses a link to a
// mail already hanging below, so cycles end; past the walk's budget, the
// walk stopped at the same visit and finished by the finishing rule).
#include <cstdint>
#include <limits>
#include <list>
#include <string>
#include <vector>

#include "ThreadOracle.h"
#include "fuzz/LogChecks.h"
#include "model/ThreadBuilding.h"
#include "model/mailcut.h"

namespace {

struct Log : mailcut {
    bool Read(std::string) override { return true; }
};

std::string NameOf(std::uint8_t b, int j, int n)
{
    const int k = b >> 2;
    switch (b & 3) {
    case 0:
        return {};
    case 1:
        return "p" + std::to_string(k % 4);
    case 2:
        return "u" + std::to_string((j + 1 + k % 4) % n);
    default:
        return "u" + std::to_string(((j - 1 - k % 4) % n + n) % n);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Four bytes a mail: date, own id, In-Reply-To, References.
    const int n = static_cast<int>(size / 4 > 200 ? 200 : size / 4);
    if (n == 0)
        return 0;
    TextArena texts;  // the bytes of the mails' texts
    MailList mails;
    for (int j = 0; j < n; ++j) {
        const std::uint8_t* b = data + 4 * j;
        MailLoginfo m;
        m.Subject = texts.Keep(std::to_string(j));
        // Mostly falling or rising dates by the top bit, some equal.
        const int step = b[0] & 0x3f;
        m.Date = texts.Keep("2003/05/17 " + std::to_string(100000 + ((b[0] & 0x80) ? (n - j) * 64 + step : j * 64 + step) / ((b[0] & 0x40) ? 64 : 1)));
        if ((b[1] & 7) < 4)
            m.MessageId = texts.Keep("p" + std::to_string(b[1] & 3));
        else if ((b[1] & 7) < 7)
            m.MessageId = texts.Keep("u" + std::to_string(j));
        m.InReplyTo = texts.Keep(NameOf(b[2], j, n));
        m.References = (b[3] & 3) == 0 && (b[3] & 4) ? m.InReplyTo : texts.Keep(NameOf(b[3], j, n));
        mails.push_back(std::move(m));
    }

    // Past the walk's budget: the walk stopped at the same visit and
    // finished by the rule.
    Log log;
    log.Mails = mails;
    ThreadWork work;
    FuzzCheck(make_thread(log, thread_budget(n), &work));
    MailList walked = mails;
    FuzzCheck(thread_oracle(walked, true, 20000000,
                            work.finishedByRule ? work.walkVisits : std::numeric_limits<std::uint64_t>::max()));
    FuzzCheck(log.Mails.size() == walked.size());
    auto a = log.Mails.begin();
    for (auto b = walked.begin(); b != walked.end(); ++a, ++b) {
        FuzzCheck(a->Subject == b->Subject);
        FuzzCheck(a->Depth == b->Depth);
        FuzzCheck(a->ThreadNo == b->ThreadNo);
    }
    return 0;
}
