#pragma once
// Reads a log file in text mode, one line at a time, the way every reader
// and the format detection see it:
//  - every carriage-return byte is dropped, wherever it stands;
//  - a byte of value 26 (Ctrl-Z) ends the file;
//  - a line longer than the caller's buffer comes in pieces of at most
//    (buffer size - 1) bytes, each piece counted after CRs are dropped;
//  - the true length of each piece is reported, so a caller decides what
//    a NUL byte inside it means.
// The file is read in large blocks through platform::LogFile (no memory
// map: a log that its writer truncates would kill us), which accepts only
// regular files, so a FIFO or a device can neither block nor run forever.
// A read that fails ends the lines like the end of the file does; Failed
// then tells the two apart.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/LogFile.h"
#include "platform/core/WorkProgress.h"

class TextLineReader {
public:
    // 1 MiB normally. The fuzzing build sets a small block: a fresh 1 MiB
    // block per reader costs an mmap and page faults per input under the
    // sanitizers, and small blocks put more line ends on block borders.
#ifdef TAVIX_LINE_READER_BLOCK
    static constexpr std::size_t kDefaultBlock = TAVIX_LINE_READER_BLOCK;
#else
    static constexpr std::size_t kDefaultBlock = std::size_t(1) << 20;
#endif

    explicit TextLineReader(std::size_t blockSize = kDefaultBlock);
    ~TextLineReader();
    TextLineReader(const TextLineReader&) = delete;
    TextLineReader& operator=(const TextLineReader&) = delete;

    // Opens a regular file for reading (symbolic links followed). Returns
    // false for a missing file, a directory, a FIFO, a device, ...
    bool Open(const char* path);
    void Close();

    // Reports the bytes read of the file's size to progress (nullptr: to
    // nobody), once per block, and checks its cancel wish there: ReadLine
    // then throws WorkCancelled. Set before Open, which sets the step's total.
    void SetProgress(WorkProgress* progress) { progress_ = progress; }

    // For a file read in parts on several threads, right after Open: the
    // lines start at offset (which must follow a line feed, or be 0) and
    // end at end; Offset counts from the file's start.
    bool Seek(std::uint64_t offset);
    void SetEnd(std::uint64_t end) { limit_ = end; }
    // The bytes this reader reads are added to count; the bytes in
    // `aside` are added to what this reader reports to its progress. The
    // reading stops as at the end of the file once stop is set.
    void CountInto(std::atomic<std::uint64_t>* count) { count_ = count; }
    void ReportWith(const std::atomic<std::uint64_t>* aside) { aside_ = aside; }
    void StopWhen(const std::atomic<bool>* stop) { stop_ = stop; }

    // True once a byte 26 ended the text; Byte26At is then its offset.
    bool EndedByByte26() const { return byte26_; }
    std::uint64_t Byte26At() const { return byte26At_; }
    // Bytes taken from the file by the reads of lines since Open.
    std::uint64_t BytesRead() const { return taken_; }

    // Hashes the bytes [from, from + length) of the open file, read afresh
    // (thread_id_hash of model/ThreadIdHash.h: keyed per process). For
    // after the last line: the reading position is lost. False when a read
    // fails or the file ends first.
    bool Checksum(std::uint64_t from, std::uint64_t length, std::uint64_t& sum);

    // True when Open failed or a read of the file failed; ErrorText is then
    // the system's text for it.
    bool Failed() const { return failed_; }
    const std::string& ErrorText() const { return file_.ErrorText(); }

    // Reads the next piece into buf (capacity bufSize >= 2): at most
    // bufSize - 1 bytes, ending after a line feed when one came first, and
    // NUL-terminated at buf[len]. Returns false at the end of the file.
    bool ReadLine(char* buf, std::size_t bufSize, std::size_t& len);
    // The bytes of the last piece before its first NUL byte (all of them
    // when it has none): what a reader takes as the line's text.
    std::size_t TextLength() const { return text_; }
    // Bytes of the file taken so far (CRs included): where the next piece
    // starts in the file, and, after a piece, where it ended.
    std::uint64_t Offset() const { return read_ - blockRead_ + pos_; }
    // The file as it was opened: its size and modification stamp.
    std::uint64_t FileSize() const { return file_.Size(); }
    const platform::FileIdentity& FileIdentity() const { return file_.Identity(); }
    std::int64_t FileModifiedTime() const { return file_.ModifiedTime(); }

private:
    bool Fill();

    platform::LogFile file_;
    WorkProgress* progress_ = nullptr;
    std::uint64_t read_ = 0;  // bytes read from the file so far (from its start)
    std::uint64_t limit_ = UINT64_MAX;
    std::atomic<std::uint64_t>* count_ = nullptr;
    const std::atomic<std::uint64_t>* aside_ = nullptr;
    const std::atomic<bool>* stop_ = nullptr;
    bool failed_ = false;
    std::unique_ptr<char[]> block_;
    std::size_t blockSize_;
    std::size_t pos_ = 0;
    std::size_t blockRead_ = 0;  // bytes read into the block (end_ may stop short at a byte 26)
    std::size_t end_ = 0;
    std::size_t text_ = 0;
    bool eof_ = false;  // no more bytes: end of file, read error or byte 26
    bool byte26_ = false;
    std::uint64_t byte26At_ = 0;
    std::uint64_t taken_ = 0;
};
