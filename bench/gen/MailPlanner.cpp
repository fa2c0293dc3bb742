/*
 * Plans each mail of a generated log from one Rng seeded by the options. MailPlanner::Next
 * advances a clock and either starts a thread, answers a recent mail or answers an id absent from
 * the log, then fills PlannedMail with the id, links, subject, zone, sender and body size. Recent
 * mails live in a ring of Past entries that later calls read to choose parents, so seq_, clock_
 * and the ring carry over from one call to the next. ToCivil turns seconds plus a zone offset into
 * calendar fields for ids and dates.
 */
#include "MailPlanner.h"

#include <cmath>
#include <cstdio>

#include "SjisText.h"

namespace {

constexpr std::size_t kPastSize = 1024;

const char* const kUsers[] = {"yamada", "tanaka", "sato", "suzuki", "takahashi", "ito", "watanabe",
                              "nakamura", "kobayashi", "kato", "info", "support", "sales"};
const char* const kHosts[] = {"example.co.jp", "example.ne.jp", "example.com", "mail.example.or.jp",
                              "dev.example.co.jp"};

template <std::size_t N>
const char* Pick(Rng& rng, const char* const (&table)[N])
{
    return table[rng.Below(N)];
}

std::string Address(Rng& rng)
{
    std::string a = Pick(rng, kUsers);
    if (rng.Chance(0.3))
        a += std::to_string(rng.Range(1, 99));
    a += '@';
    a += Pick(rng, kHosts);
    return a;
}

}  // namespace

CivilTime ToCivil(std::int64_t t, int tzMinutes)
{
    t += static_cast<std::int64_t>(tzMinutes) * 60;
    std::int64_t days = t / 86400;
    // The % truncates toward zero, so a time before 1970 gives a negative remainder that is moved
    // into the previous day: t = -1 gives days -1 and 86399 seconds, 23:59:59.
    std::int64_t secs = t % 86400;
    if (secs < 0) {
        secs += 86400;
        --days;
    }
    CivilTime c{};
    c.hour = static_cast<int>(secs / 3600);
    c.minute = static_cast<int>(secs / 60 % 60);
    c.second = static_cast<int>(secs % 60);
    // Day 0 maps to (0 + 11) % 7 = 4, Thursday; the +11 keeps a negative remainder non-negative,
    // so day -1 gives 3, Wednesday.
    c.wday = static_cast<int>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
    // Days to civil date (proleptic Gregorian).
    const std::int64_t z = days + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    c.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    c.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    c.year = static_cast<int>(yoe + era * 400 + (c.month <= 2 ? 1 : 0));
    return c;
}

// The start offset, within 30 days after the base, comes from a separate generator on the same
// seed, so it uses up no draws of rng_.
MailPlanner::MailPlanner(const GenOptions& opt)
    : opt_(opt), rng_(opt.seed), clock_(904608000 + static_cast<std::int64_t>(Rng(opt.seed).Below(86400 * 30)))
{
    past_.reserve(kPastSize);
}

void MailPlanner::Next(PlannedMail& m)
{
    const std::uint64_t seq = seq_++;
    clock_ += rng_.Range(1, 600);

    // Thread links: a new thread, or a reply to a recent mail (near ones
    // more often, which makes threads deep) or to one that is not in the log.
    const Past* parent = nullptr;
    std::string lostParent;
    // The first mail always starts a thread; later ones start one 35 % of the time, and 5 % of the
    // rest answer an id absent from the log.
    if (!past_.empty() && !rng_.Chance(0.35)) {
        if (rng_.Chance(0.05)) {
            char buf[64];
            std::snprintf(buf, sizeof buf, "lost.%llx.%llx@old.example.jp",
                          static_cast<unsigned long long>(seq), static_cast<unsigned long long>(opt_.seed));
            lostParent = buf;
        } else {
            const std::size_t n = past_.size();
            // The previous mail sits at slot (seq - 1) % kPastSize both while the ring fills and
            // after it wraps; back < n keeps the index on a filled slot, e.g. n = 5 and back = 4
            // give slot 0.
            const std::size_t newest = static_cast<std::size_t>((seq - 1) % kPastSize);
            const std::size_t back = rng_.Chance(0.5) ? static_cast<std::size_t>(rng_.Below(std::min<std::size_t>(n, 8)))
                                                      : static_cast<std::size_t>(rng_.Below(n));
            const Past& p = past_[(newest + kPastSize - back) % kPastSize];
            // A parent already at depth 30 is refused, so the mail starts a new thread instead.
            if (p.depth < 30)
                parent = &p;
        }
    }

    CivilTime c = ToCivil(clock_, 0);
    char id[96];
    std::snprintf(id, sizeof id, "%04d%02d%02d%02d%02d%02d.%08llx.%llx@mail.example.co.jp", c.year, c.month, c.day,
                  c.hour, c.minute, c.second, static_cast<unsigned long long>(seq),
                  static_cast<unsigned long long>(opt_.seed));
    m.messageId = id;
    m.inReplyTo.clear();
    m.references.clear();
    m.time = clock_;
    m.depth = 0;
    m.subject.clear();
    m.quote = false;

    if (parent != nullptr) {
        m.depth = parent->depth + 1;
        // Some mailers write only In-Reply-To, some only References.
        const std::uint64_t form = rng_.Below(10);
        if (form != 0)
            m.inReplyTo = parent->id;
        if (form != 1) {
            m.references = parent->references;
            if (!m.references.empty())
                m.references += ' ';
            m.references += '<' + parent->id + '>';
        }
        if (rng_.Chance(0.03))
            m.time = parent->time - rng_.Range(1, 7200);  // a sender's clock running late
        m.subject = "Re: ";
        m.subject += parent->rootSubject;
        m.quote = rng_.Chance(0.6);
    } else if (!lostParent.empty()) {
        m.depth = 1;
        m.inReplyTo = lostParent;
        m.references = '<' + lostParent + '>';
        m.subject = "Re: ";
        sjis::AppendSubject(m.subject, rng_);
    } else {
        sjis::AppendSubject(m.subject, rng_);
    }
    m.hasSubject = !rng_.Chance(0.01);
    if (m.hasSubject && rng_.Chance(0.005))
        m.subject.clear();

    const std::uint64_t tz = rng_.Below(20);
    m.tzMinutes = tz < 16 ? 540 : tz < 18 ? 0 : tz == 18 ? -420 : 60;
    m.fromName.clear();
    if (rng_.Chance(0.85)) {
        m.fromName = sjis::FamilyName(rng_);
        m.fromName += ' ';
        m.fromName += sjis::GivenName(rng_);
    }
    m.fromAddr = Address(rng_);
    m.toAddr = Address(rng_);

    if (rng_.Chance(opt_.hugeBodyRate)) {
        m.bodyBytes = static_cast<std::size_t>(rng_.Range(200 * 1024, 600 * 1024));
    } else {
        // Exponential around the mean, with a floor: many short notes, some long.
        const double mean = static_cast<double>(opt_.meanBodyBytes);
        const double floorBytes = mean / 8;
        const double u = 1.0 - rng_.Unit();
        // Exponential above a floor of mean / 8, averaging the mean: for mean 1400 and u = 0.5,
        // 175 + 0.693 × 1225 ≈ 1024 bytes. The cap is 40 × mean.
        m.bodyBytes = static_cast<std::size_t>(floorBytes - std::log(u) * (mean - floorBytes));
        if (m.bodyBytes > 40 * mean)
            m.bodyBytes = static_cast<std::size_t>(40 * mean);
    }
    m.longLine = rng_.Chance(0.003);

    // Remember the mail for later replies.
    Past p;
    p.id = m.messageId;
    // Replies inherit the root subject; a new or lost-parent mail uses its own, without a leading
    // "Re: ".
    p.rootSubject = parent != nullptr ? parent->rootSubject : (m.subject.rfind("Re: ", 0) == 0 ? m.subject.substr(4) : m.subject);
    p.references = m.references;
    // Keep reference chains short, as mailers do: the last few ids.
    std::size_t count = 0;
    // Counts '<' from the end and drops everything before the 8th, so a chain of 10 ids keeps its
    // last 8.
    for (std::size_t i = p.references.size(); i-- > 0;) {
        if (p.references[i] == '<' && ++count == 8) {
            p.references.erase(0, i);
            break;
        }
    }
    p.time = m.time;
    p.depth = m.depth;
    // After the first 1024 mails, slot seq % 1024 holds the oldest entry, which is overwritten.
    if (past_.size() < kPastSize)
        past_.push_back(std::move(p));
    else
        past_[seq % kPastSize] = std::move(p);
}
