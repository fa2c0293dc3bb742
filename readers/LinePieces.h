#pragma once
// The pieces TextLineReader::ReadLine cuts a text into, worked out over bytes
// already in memory (or coming in parts), without a file: CRs dropped and
// counting for nothing, a piece ending after its line feed or once it holds
// bufSize - 1 bytes, a byte 26 ending the text. Cutting starts fresh at every
// piece boundary, so it may start anywhere a piece starts: the start of the
// file, or just after a line feed or after any piece a reader took.
// The message layer checks with it that a mail's stored range still ends
// with the piece that ended it when the log was read.
#include <cstddef>
#include <cstdint>
#include <string_view>

class LinePieces {
public:
    // bufSize: the reader's buffer (becky::kLineBuffer, note::kLineBufferSize).
    explicit LinePieces(std::size_t bufSize);

    // Takes the next bytes of the text.
    void Feed(std::string_view bytes);

    // What the pieces are so far.
    std::uint64_t Fed() const { return fed_; }
    // True once a byte 26 came: the reader sees no text from there on.
    bool Byte26() const { return byte26_; }
    // True when the bytes fed end exactly after a piece the reader returns
    // whatever follows (a line feed or a full buffer ended it); false when
    // the last piece could still grow.
    bool PieceClosed() const { return closed_; }
    // The last piece (the one the bytes fed end in): its length (CRs not
    // counted), its first byte (0 when it is empty), its text length up to
    // its first NUL, and whether it ends with a line feed.
    std::size_t Length() const { return length_; }
    char First() const { return first_; }
    std::size_t TextLength() const { return nul_ == kNone ? length_ : nul_; }
    bool EndsWithLineFeed() const { return lineFeed_; }
    // The offset (in bytes fed, CRs counted) where the last piece began.
    std::uint64_t LastPieceStart() const { return pieceStart_; }

private:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::size_t room_;
    std::uint64_t fed_ = 0;
    std::uint64_t pieceStart_ = 0;
    std::size_t length_ = 0;
    std::size_t nul_ = kNone;
    char first_ = 0;
    bool lineFeed_ = false;
    bool closed_ = true;  // no piece open: the next byte starts one
    bool byte26_ = false;
};
