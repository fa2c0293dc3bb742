/*
 * Build shows every mail as the viewer does, joins its fields, normalises them into its block's
 * text and records where each mail's form ends. Hits then scans those texts for one compared form
 * and turns matches into thread numbers. Blocks are filled independently, each by the one worker
 * that took its index, so workers share only the block counter, the done counter and the stop
 * flag.
 */
#include "search/ShownStore.h"

#include <algorithm>
#include <cstring>
#include <atomic>
#include <exception>
#include <thread>

#include "message/MailShow.h"
#include "search/ShownText.h"

namespace search {
namespace {

constexpr std::uint64_t kMailsPerReport = 4096;

// The fields of one mail joined by line feeds, each ended by one; the text
// keeps its own line feeds, so one normalisation does all of it.
void AppendFields(const message::ShownMail& mail, std::string& fields)
{
    auto field = [&fields](const std::string& text) {
        // An empty field adds nothing, not even its line feed.
        if (text.empty())
            return;
        const std::size_t at = fields.size();
        fields += text;
        // A CR becomes a line feed before normalisation, so it separates text as a line feed does.
        // Hits rejects forms holding a line feed, so no match spans it.
        if (text.find('\r') != std::string::npos)
            std::replace(fields.begin() + static_cast<std::ptrdiff_t>(at), fields.end(), '\r', '\n');
        fields += '\n';
    };
    field(mail.subject);
    for (const auto* list : {&mail.from, &mail.to, &mail.cc}) {
        for (const message::MailAddress& a : *list) {
            field(a.name);
            field(a.address);
        }
    }
    for (const message::MailAttachment& a : mail.attachments)
        field(a.fileName);
    field(mail.text);
}

const char* Find(const char* from, const char* end, std::string_view form)
{
    // A range shorter than form cannot hold it and gives null, as a failed memmem does.
    if (static_cast<std::size_t>(end - from) < form.size())
        return nullptr;
    return static_cast<const char*>(memmem(from, static_cast<std::size_t>(end - from), form.data(), form.size()));
}

}  // namespace

void ShownStore::AppendMail(const message::ShownMail& mail, std::string& out)
{
    std::string fields;
    AppendFields(mail, fields);
    // The same joining and normalisation Build uses, so one mail's form equals what Build stores
    // for it.
    AppendShownForm(fields, out);
}

std::size_t ShownStore::Bytes() const
{
    // Capacities, not sizes: reserved but unused room counts too.
    std::size_t bytes = threads_.capacity() * sizeof(threads_[0]) + blocks_.capacity() * sizeof(Block);
    for (const Block& b : blocks_)
        bytes += b.text.capacity() + b.starts.capacity() * sizeof(b.starts[0]);
    return bytes;
}

std::size_t ShownStore::TextBytes() const
{
    std::size_t bytes = 0;
    for (const Block& b : blocks_)
        bytes += b.text.size();
    return bytes;
}

std::shared_ptr<const ShownStore> ShownStore::Build(const std::string& path, const mailcut& log, bool becky,
                                                    WorkProgress& progress, unsigned threads)
{
    auto store = std::make_shared<ShownStore>();
    const std::size_t n = log.Mails.size();
    progress.StepTotal(n);
    store->threads_.reserve(n);
    std::vector<const MailLoginfo*> records;
    records.reserve(n);
    for (const MailLoginfo& record : log.Mails) {
        records.push_back(&record);
        store->threads_.push_back(record.ThreadNo);
    }
    // Rounded up: 4097 mails give two blocks, the second with one mail.
    store->blocks_.resize((n + kBlockMails - 1) / kBlockMails);

    // Each worker opens the log once and takes the next block not yet
    // taken; this thread is one of them and alone reports and stops.
    std::atomic<std::size_t> nextBlock{0};
    std::atomic<std::uint64_t> mailsDone{0};
    std::atomic<bool> stop{false};
    auto work = [&](bool reporting) {
        message::StoredMailFile file(path, log.Stamp);
        std::string fields;
        for (;;) {
            if (stop.load(std::memory_order_relaxed))
                return;
            // fetch_add gives each block index to exactly one worker, so no two workers write one
            // block.
            const std::size_t b = nextBlock.fetch_add(1, std::memory_order_relaxed);
            if (b >= store->blocks_.size())
                return;
            Block& block = store->blocks_[b];
            const std::size_t first = b * kBlockMails;
            const std::size_t last = std::min(n, first + kBlockMails);
            block.starts.reserve(last - first + 1);
            // starts gets one entry more than the block has mails: 0, then the end of each mail,
            // which Mail reads as starts[k]..starts[k+1].
            block.starts.push_back(0);
            for (std::size_t i = first; i < last; ++i) {
                const message::MailShowing shown = message::ShowMail(file, *records[i], becky);
                fields.clear();
                AppendFields(shown.mail, fields);
                AppendShownForm(fields, block.text);
                block.starts.push_back(block.text.size());
            }
            block.text.shrink_to_fit();
            // done counts the mails of both workers so far; only the reporting thread passes it to
            // progress.
            const std::uint64_t done = mailsDone.fetch_add(last - first, std::memory_order_relaxed) + (last - first);
            if (reporting)
                progress.Advance(done);
        }
    };
    // hardware_concurrency may return 0, hence at least 1; at most 2 threads.
    if (threads == 0)
        threads = std::min(2u, std::max(1u, std::thread::hardware_concurrency()));
    std::exception_ptr failure;
    std::thread helper;
    if (threads > 1 && store->blocks_.size() > 1) {
        helper = std::thread([&] {
            try {
                work(false);
            } catch (...) {
                // The helper's exception is kept and stop makes this thread take no further block;
                // it is rethrown after the join.
                failure = std::current_exception();
                stop.store(true, std::memory_order_relaxed);
            }
        });
    }
    try {
        work(true);
    } catch (...) {
        // An exception here, such as a cancel from progress, stops the helper, which must be
        // joined before rethrowing because it uses this frame's locals.
        stop.store(true, std::memory_order_relaxed);
        if (helper.joinable())
            helper.join();
        throw;
    }
    if (helper.joinable())
        helper.join();
    if (failure)
        std::rethrow_exception(failure);
    progress.Advance(n);
    return store;
}

std::set<int> ShownStore::Hits(std::string_view form, SearchMode mode, const std::set<int>& before,
                               WorkProgress& progress) const
{
    std::set<int> hits;
    // Or starts from the earlier hits; New and And start empty, And taking only threads that are
    // in before.
    if (mode == SearchMode::Or)
        hits = before;
    const std::size_t n = MailCount();
    progress.StepTotal(n);
    if (form.empty() || form.find('\n') != std::string_view::npos) {
        // Nothing to find: a word that normalises to nothing, or that only a
        // bridged line break could hold.
        progress.Advance(n);
        return mode == SearchMode::Or ? hits : std::set<int>();
    }
    if (mode == SearchMode::And) {
        // Only the mails of threads hit before; the rest are never looked at.
        int thread = 0;
        bool known = false, wanted = false;
        for (std::size_t i = 0; i < n; ++i) {
            if ((i + 1) % kMailsPerReport == 0)
                progress.Advance(i + 1);
            // wanted is recomputed only when the thread number changes; hits.count stops a thread
            // already found from being searched again if its number comes back later.
            if (!known || threads_[i] != thread) {
                thread = threads_[i];
                known = true;
                wanted = before.count(thread) != 0 && hits.count(thread) == 0;
            }
            if (!wanted)
                continue;
            const std::string_view mail = Mail(i);
            if (Find(mail.data(), mail.data() + mail.size(), form)) {
                hits.insert(thread);
                // After a hit, the rest of this thread's mails are skipped.
                wanted = false;
            }
        }
        progress.Advance(n);
        return hits;
    }
    // NEW and OR: each block's text is scanned at once (no occurrence spans
    // the line feed that ends a mail's last field); a found occurrence names
    // its mail, whose thread is hit, and the scan goes on after the last
    // mail of that thread.
    std::size_t mail = 0;
    while (mail < n) {
        const std::size_t b = mail / kBlockMails;
        const Block& block = blocks_[b];
        const std::size_t base = b * kBlockMails;
        const std::size_t blockEnd = std::min(n, base + kBlockMails);
        const char* const text = block.text.data();
        const char* const end = text + block.starts[blockEnd - base];
        const char* at = text + block.starts[mail - base];
        while (const char* found = Find(at, end, form)) {
            const auto offset = static_cast<std::uint64_t>(found - text);
            // The first mail start past offset, minus one, is the mail holding the match. With
            // starts {0, 50, 120} and offset 60, next is at index 2 and hit is base + 1.
            const auto next = std::upper_bound(block.starts.begin() + static_cast<std::ptrdiff_t>(mail - base),
                                               block.starts.end(), offset);
            const std::size_t hit = base + static_cast<std::size_t>(next - block.starts.begin()) - 1;
            hits.insert(threads_[hit]);
            std::size_t after = hit + 1;
            // Only the thread's consecutive mails are skipped; its later mails are still scanned,
            // and inserting their thread again changes nothing.
            while (after < n && threads_[after] == threads_[hit])
                ++after;
            mail = after;
            // Past the block's end the outer loop picks up at that mail, possibly several blocks
            // on.
            if (mail >= blockEnd)
                break;
            at = text + block.starts[mail - base];
        }
        // No further match in this block: go on with the next block.
        mail = std::max(mail, blockEnd);
        progress.Advance(mail);
    }
    progress.Advance(n);
    return hits;
}

}  // namespace search
