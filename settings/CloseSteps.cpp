/*
 * Run calls each step inside a try block and turns any exception it throws into text; the count of
 * failures is kept across calls.
 */
#include "settings/CloseSteps.h"

#include <exception>
#include <utility>

#include "platform/core/Message.h"

namespace settings {

CloseSteps::CloseSteps(ErrorDisplay display) : display_(std::move(display)) {}

void CloseSteps::Run(const std::function<void()>& step)
{
    std::string error;
    try {
        step();
        return;
    } catch (const std::exception& e) {
        error = e.what();
    } catch (...) {
        error = "Unknown error while closing";
    }
    // Only the first failure is kept and shown; later ones only raise the count.
    if (++failures_ > 1)
        return;
    firstError_ = error;
    if (display_)
        display_(firstError_);
    else
        platform::ShowMessage(firstError_);
}

}  // namespace settings
