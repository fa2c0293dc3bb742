#pragma once
// The reply walk written out plainly, with linear scans: the reference that
// the fast mailcut::MakeThread is compared with.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <list>

#include "model/MailList.h"

// Sorts, walks and numbers the list the way MakeThread does. With
// cycleRule false it is the bare walk, which never ends on an id cycle; with
// cycleRule true a link is refused when the parent found already hangs below
// the current mail through the links made so far (the rule MakeThread uses).
// maxVisits bounds the walk (0: no bound); returns false when the bound was
// hit, so a test can tell a walk that does not end. After finishAfter visits
// the walk stops and the finishing rule of thread building places the mails
// from the walk's place on (written out plainly here too), as MakeThread
// does when its budget runs out.
bool thread_oracle(MailList& mails, bool cycleRule, std::size_t maxVisits = 0,
                   std::uint64_t finishAfter = std::numeric_limits<std::uint64_t>::max());

// ThreadNo numbering of a finished list: counter + 1 at every Depth 0.
void number_threads_oracle(MailList& mails);
