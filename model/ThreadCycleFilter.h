#pragma once
// Which mails can lie on an id cycle. A mail "points" at the holders of the
// ids it names; peeling away, again and again, every mail and id that
// nothing points at any more (Kahn's method) leaves exactly the mails on a
// cycle and those below one. Thread building needs its cycle check only for
// the mails left, so a log without cycles never pays for it.
#include <cstdint>
#include <vector>

#include "model/ThreadIdIndex.h"
#include "platform/core/WorkProgress.h"

// named[0][x], named[1][x]: the groups that mail x names (-1 for none).
// Result: 1 for every mail that the peeling leaves, else 0. Checks the
// cancel wish of progress every so many mails (may throw WorkCancelled).
std::vector<char> mails_near_id_cycles(const ThreadIdIndex& index,
                                       const std::vector<std::int32_t> (&named)[2],
                                       const WorkProgress& progress = NoProgress());
