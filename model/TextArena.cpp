#include "model/TextArena.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/core/LargePages.h"

namespace {
// Blocks start small (a small log costs little) and double up to a limit.
constexpr std::size_t kMaxBlock = std::size_t(8) << 20;
// A text of this size or more gets a block of its own, so that a long body
// wastes no block's tail and a block never holds one text alone. Its block
// starts with the text's length (MailText keeps no long length itself).
constexpr std::size_t kOwnBlockFrom = MailText::kLongText;
constexpr std::size_t kLengthBefore = 8;

void WriteLengthBefore(char* text, std::size_t size)
{
    const auto n = static_cast<std::uint64_t>(size);
    std::memcpy(text - kLengthBefore, &n, kLengthBefore);
}
}  // namespace

TextArena::~TextArena()
{
    for (const Block& b : blocks_)
        Free(b);
}

void TextArena::Free(const Block& block)
{
    if (block.own)
        std::free(block.data);
    else
        platform::FreeLargeBlock(block.data, block.size);
}

char* TextArena::NewBlock(std::size_t size, bool current)
{
    // A text's own block may grow and shrink (realloc); the shared blocks
    // come straight from the system.
    if (blocks_.size() == blocks_.capacity())
        blocks_.reserve(blocks_.size() < 8 ? 8 : blocks_.size() * 2);
    char* data;
    if (current) {
        data = static_cast<char*>(platform::AllocateLargeBlock(size));
    } else {
        data = static_cast<char*>(std::malloc(size));
        if (data == nullptr)
            throw std::bad_alloc();
    }
    blocks_.push_back({data, size, !current});
    reserved_ += size;
    if (current) {
        current_ = blocks_.size() - 1;
        used_ = 0;
        nextSize_ = std::min(nextSize_ * 2, kMaxBlock);
    }
    return data;
}

MailText TextArena::Keep(std::string_view bytes)
{
    const std::size_t n = bytes.size();
    if (n == 0)
        return {};
    if (n >= kOwnBlockFrom) {
        char* at = NewBlock(kLengthBefore + n, false) + kLengthBefore;
        WriteLengthBefore(at, n);
        std::memcpy(at, bytes.data(), n);
        return MailText::WithLengthBefore(at, n);
    }
    if (Room() < n)
        NewBlock(std::max(nextSize_, n), true);
    char* at = blocks_[current_].data + used_;
    used_ += n;
    std::memcpy(at, bytes.data(), n);
    return MailText(std::string_view(at, n));
}

void TextArena::Append(std::string_view bytes)
{
    const std::size_t n = bytes.size();
    if (n == 0)
        return;
    if (open_ == nullptr && !blocks_.empty()) {
        open_ = blocks_[current_].data + used_;
        openCap_ = Room();
    }
    // A text that reaches kOwnBlockFrom moves to a block of its own, even
    // where the shared block has room.
    if (openCap_ - openLen_ < n || (!openOwn_ && openLen_ + n >= kOwnBlockFrom))
        Grow(openLen_ + n);
    std::memcpy(open_ + openLen_, bytes.data(), n);
    openLen_ += n;
}

void TextArena::Grow(std::size_t need)
{
    if (openOwn_) {
        // The text's own block is the last one; it doubles.
        const std::size_t cap = std::max(need, openCap_ * 2);
        char* data = static_cast<char*>(std::realloc(open_ - kLengthBefore, kLengthBefore + cap));
        if (data == nullptr)
            throw std::bad_alloc();
        reserved_ += cap - openCap_;
        blocks_.back() = {data, kLengthBefore + cap, true};
        open_ = data + kLengthBefore;
        openCap_ = cap;
        return;
    }
    char* data;
    std::size_t cap;
    if (need >= kOwnBlockFrom) {
        cap = need * 2;
        data = NewBlock(kLengthBefore + cap, false) + kLengthBefore;
        openOwn_ = true;
    } else {
        cap = std::max(nextSize_, need);
        data = NewBlock(cap, true);
    }
    if (openLen_ > 0)
        std::memcpy(data, open_, openLen_);
    open_ = data;
    openCap_ = cap;
}

MailText TextArena::Close()
{
    MailText text;
    if (openLen_ > 0) {
        if (openOwn_) {
            // Give back the room the doubling left over.
            char* data = static_cast<char*>(std::realloc(open_ - kLengthBefore, kLengthBefore + openLen_));
            if (data != nullptr) {
                reserved_ -= openCap_ - openLen_;
                blocks_.back() = {data, kLengthBefore + openLen_, true};
                open_ = data + kLengthBefore;
            }
            WriteLengthBefore(open_, openLen_);
            text = MailText::WithLengthBefore(open_, openLen_);
        } else {
            used_ += openLen_;
            text = MailText(std::string_view(open_, openLen_));
        }
    }
    open_ = nullptr;
    openLen_ = openCap_ = 0;
    openOwn_ = false;
    return text;
}

void TextArena::Discard()
{
    if (openOwn_) {
        Free(blocks_.back());
        reserved_ -= blocks_.back().size;
        blocks_.pop_back();
    }
    open_ = nullptr;
    openLen_ = openCap_ = 0;
    openOwn_ = false;
}

void TextArena::Rewind(const Mark& mark)
{
    Discard();
    while (blocks_.size() > mark.blocks) {
        Free(blocks_.back());
        reserved_ -= blocks_.back().size;
        blocks_.pop_back();
    }
    current_ = blocks_.empty() ? 0 : mark.current;
    used_ = blocks_.empty() ? 0 : mark.used;
}

void TextArena::Adopt(TextArena& other)
{
    Discard();
    other.Discard();
    if (blocks_.empty()) {
        // Texts are then kept on in other's current block.
        blocks_ = std::move(other.blocks_);
        current_ = other.current_;
        used_ = other.used_;
        nextSize_ = std::max(nextSize_, other.nextSize_);
    } else {
        blocks_.insert(blocks_.end(), other.blocks_.begin(), other.blocks_.end());
    }
    reserved_ += other.reserved_;
    other.blocks_.clear();
    other.current_ = 0;
    other.used_ = 0;
    other.reserved_ = 0;
}
