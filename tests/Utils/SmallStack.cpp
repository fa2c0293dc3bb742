/*
 * Starts one pthread with the requested stack size to run work, then joins it before returning, so
 * work outlives the thread that uses it.
 */
#include "tests/Utils/SmallStack.h"

#include <pthread.h>

namespace testutils {

bool RunWithStack(std::size_t bytes, const std::function<void()>& work)
{
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, bytes);
    pthread_t thread;
    auto body = [](void* arg) -> void* {
        (*static_cast<const std::function<void()>*>(arg))();
        return nullptr;
    };
    const bool started =
        pthread_create(&thread, &attr, body, const_cast<std::function<void()>*>(&work)) == 0;
    if (started)
        pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);
    return started;
}

}  // namespace testutils
