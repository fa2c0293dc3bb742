#pragma once
// The bytes of one log's mail texts. Texts are copied in one after another
// into large blocks, never moved and never freed one by one: everything
// goes at once with the arena, that is, with its log. A million mails then
// cost some hundred block allocations instead of seven million small ones,
// and no byte of a text is spent on heap bookkeeping.
//
// A text may also be built piece by piece (a body, line by line) at the
// arena's tip: Append grows the open text, Close keeps it, Discard drops
// it. Only one text is open at a time, and Keep is not called while one is.
#include <cstddef>
#include <string_view>
#include <vector>

#include "model/MailText.h"

class TextArena {
public:
    TextArena() = default;
    ~TextArena();
    TextArena(const TextArena&) = delete;
    TextArena& operator=(const TextArena&) = delete;

    // A copy of bytes that lives as long as the arena.
    MailText Keep(std::string_view bytes);

    // The open text: Append adds bytes to it, Close ends it and returns it
    // as a kept text, Discard ends it and gives its room back.
    void Append(std::string_view bytes);
    std::string_view Open() const { return {open_, openLen_}; }
    MailText Close();
    void Discard();

    // A point to go back to: Rewind frees every text kept after Position
    // was taken (the open text is discarded).
    struct Mark {
        std::size_t blocks = 0;
        std::size_t current = 0;
        std::size_t used = 0;
    };
    Mark Position() const { return {blocks_.size(), current_, used_}; }
    void Rewind(const Mark& mark);

    // other's blocks become this arena's and other is left empty; the open
    // texts of both are discarded. Texts kept in other live as long as this
    // arena.
    void Adopt(TextArena& other);

    // Bytes taken from the system for blocks (the room of the open text included).
    std::size_t BytesReserved() const { return reserved_; }

private:
    struct Block {
        char* data;
        std::size_t size;
        bool own;  // a text's own block (malloc), else a shared one (large pages)
    };
    static void Free(const Block& block);
    // Makes room for an open text of need bytes.
    void Grow(std::size_t need);
    // Appends a block of size bytes to blocks_; makes it the current block
    // unless it is a text's own.
    char* NewBlock(std::size_t size, bool current);
    std::size_t Room() const { return blocks_.empty() ? 0 : blocks_[current_].size - used_; }

    std::vector<Block> blocks_;
    std::size_t current_ = 0;     // index of the block texts are kept in (when blocks_ is not empty)
    std::size_t used_ = 0;        // bytes of the current block that hold kept texts
    std::size_t nextSize_ = std::size_t(256) << 10;
    std::size_t reserved_ = 0;
    char* open_ = nullptr;        // the open text; its own block when openOwn_
    std::size_t openLen_ = 0;
    std::size_t openCap_ = 0;
    bool openOwn_ = false;
};
