/*
 * Sends each message to the innermost MessageCapture on the calling thread if there is one, else
 * to the installed handler, else to standard error. Captures nest through a thread-local pointer
 * that each capture saves on creation and restores when it is destroyed.
 */
#include "platform/core/Message.h"

#include <cstdio>
#include <utility>

namespace platform {
namespace {

MessageHandler& CurrentHandler()
{
    static MessageHandler handler;
    return handler;
}

thread_local MessageCapture* capture = nullptr;

}  // namespace

// Captures must be destroyed in reverse order of creation, because each destructor restores the
// pointer it saved.
MessageCapture::MessageCapture() : outer_(capture) { capture = this; }

MessageCapture::~MessageCapture() { capture = outer_; }

void ShowMessage(const std::string& text)
{
    if (capture) {
        capture->Texts.push_back(text);
        return;
    }
    if (const MessageHandler& h = CurrentHandler()) {
        h(text);
        return;
    }
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

MessageHandler SetMessageHandler(MessageHandler handler)
{
    return std::exchange(CurrentHandler(), std::move(handler));
}

}  // namespace platform
