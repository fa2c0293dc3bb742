#pragma once
// The rule that finishes thread building once the walk has used up its
// budget (see mailcut::MakeThread). `order` holds every mail once, in the
// walk's current order, the walk standing at order[from]: the mails before
// it are done, the others wait. Every waiting mail, in this order, is
// handled once against the order as it stands (nothing moves while parents
// are chosen): its parent is the nearest mail before it that holds an id it
// names, else the nearest after it; a parent that already hangs below the
// mail through the links made so far by this rule is refused, and the mail
// then has none. Then the list is laid out: the done mails and the waiting
// mails without a parent stay in their order, keeping their depths (but at
// most one level deeper than the mail laid out above them, as the tree shows
// them anyway; the first at level 0); below each mail come the waiting mails
// linked to it, the one handled last first, each followed by its own, every
// one a level deeper than its parent.
//
// O(n log n): positions in one array, the holders of every id sorted by
// position (binary search), a union-find for the refusal and a laying-out
// that follows sibling links, so no loop or stack depth grows with a chain.
#include <cstdint>
#include <vector>

#include "model/ThreadIdIndex.h"
#include "platform/core/WorkProgress.h"

// order: in: the walk's order; out: the final order. depth: per mail, in and out.
void finish_threads_by_rule(std::vector<std::int32_t>& order, std::int32_t from,
                            const std::vector<std::int32_t> (&named)[2], const ThreadIdIndex& index,
                            std::vector<std::int32_t>& depth, const WorkProgress& progress);
