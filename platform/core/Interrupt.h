#pragma once
// Ctrl+C and a polite kill as a cancel of long work: while a
// CancelOnInterrupt lives, SIGINT and SIGTERM (on Windows Ctrl+C,
// Ctrl+Break and the console's close) no longer end the process at once;
// the handler only cancels the given WorkProgress (an atomic store), so the
// work stops at its next check and cleans up after itself (an export
// removes its temporary files). One at a time.
#include "platform/core/WorkProgress.h"

namespace platform {

class CancelOnInterrupt {
public:
    explicit CancelOnInterrupt(WorkProgress& progress);
    ~CancelOnInterrupt();  // the former handling back
    CancelOnInterrupt(const CancelOnInterrupt&) = delete;
    CancelOnInterrupt& operator=(const CancelOnInterrupt&) = delete;

    // The signal that came (SIGINT 2, SIGTERM 15; Ctrl+C counts as 2 and
    // the other console events as 15 on Windows), 0 when none came.
    int Signal() const;
};

}  // namespace platform
