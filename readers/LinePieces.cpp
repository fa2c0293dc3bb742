#include "readers/LinePieces.h"

#include <algorithm>

LinePieces::LinePieces(std::size_t bufSize) : room_(std::max<std::size_t>(bufSize, 2) - 1) {}

void LinePieces::Feed(std::string_view bytes)
{
    for (std::size_t i = 0; i < bytes.size() && !byte26_; ++i) {
        const char c = bytes[i];
        if (c == 26) {
            // Nothing from here on is text; the current piece ends here.
            byte26_ = true;
            break;
        }
        if (closed_) {
            // Any byte after a closed piece, a CR too, belongs to the next one.
            pieceStart_ = fed_ + i;
            length_ = 0;
            nul_ = kNone;
            first_ = 0;
            lineFeed_ = false;
            closed_ = false;
        }
        if (c == '\r')
            continue;
        if (length_ == 0)
            first_ = c;
        if (c == '\0' && nul_ == kNone)
            nul_ = length_;
        ++length_;
        if (c == '\n') {
            lineFeed_ = true;
            closed_ = true;
        } else if (length_ == room_) {
            closed_ = true;
        }
    }
    fed_ += bytes.size();
}
