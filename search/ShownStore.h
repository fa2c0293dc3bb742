#pragma once
// The compared form of what the viewer shows for every mail of one log,
// made by the first search by that rule and kept with the log until the log
// goes: each mail's fields one after another, each field (subject, every
// sender, To and Cc name and address, every attachment name, every line of
// the text) ended by a line feed; per mail where it starts and the thread
// it belongs to. Held in blocks of consecutive mails, each one string, so
// that building never copies what is built and both cores can build.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "message/ShownMail.h"
#include "model/SearchMode.h"
#include "model/mailcut.h"
#include "platform/core/WorkProgress.h"

namespace search {

class ShownStore {
public:
    // Mails per block.
    static constexpr std::size_t kBlockMails = 4096;

    // Shows every mail of the loaded log at path (becky: a Becky log, else a
    // Notes export) as the viewer does, in the order of log.Mails. A mail
    // whose bytes cannot be read back (the file changed) is taken from the
    // record's fields by the display rule. Counts the mails as the current
    // step's units of progress and stops with its cancel wish (WorkCancelled).
    // Blocks are built on up to `threads` threads (0: one per core, at
    // most 2); the store is the same whatever the number.
    static std::shared_ptr<const ShownStore> Build(const std::string& path, const mailcut& log, bool becky,
                                                   WorkProgress& progress = NoProgress(), unsigned threads = 0);

    std::size_t MailCount() const { return threads_.size(); }
    // The compared form of mail i (its fields, each ended by a line feed).
    std::string_view Mail(std::size_t i) const
    {
        const Block& b = blocks_[i / kBlockMails];
        const std::size_t k = i % kBlockMails;
        return std::string_view(b.text).substr(b.starts[k], b.starts[k + 1] - b.starts[k]);
    }
    // Bytes held: the texts and the per-mail tables.
    std::size_t Bytes() const;
    std::size_t TextBytes() const;

    // The hit threads after a search for form (a compared form without a
    // line feed) in mode, the hits before being before. Counts the mails
    // looked at as the current step's units of progress.
    std::set<int> Hits(std::string_view form, SearchMode mode, const std::set<int>& before,
                       WorkProgress& progress = NoProgress()) const;

    // Appends the compared form of one shown mail's fields.
    static void AppendMail(const message::ShownMail& mail, std::string& out);

private:
    struct Block {
        std::string text;
        std::vector<std::uint64_t> starts;  // of every mail in text, then its end
    };
    std::vector<Block> blocks_;
    std::vector<std::int32_t> threads_;  // ThreadNo of every mail
};

}  // namespace search
