#pragma once
// Logs shaped to make thread building slow or deep, for the tests and the
// benchmarks: each returns its mails in file order, their texts kept in the
// arena given. Dates are sortable date keys; ids are "s<number>".
#include <cstdint>

#include "model/MailList.h"
#include "model/TextArena.h"

namespace thread_shapes {

// A reply chain dated backwards: mail i answers mail i - 1 (In-Reply-To)
// and, with namesGrandparent, names mail i - 2 (References). With copies 2
// every mail is stored twice (the same ids and date one after the other).
// Each mail moved forwards by the walk drags the ones it passes along again:
// the walk's visits grow like Fibonacci numbers with the grandparent named,
// and as 2^(n+1) - 2 for the doubled chain of n distinct mails.
MailList BackwardsChain(TextArena& texts, int n, bool namesGrandparent, int copies = 1);

// A reply chain dated backwards (mail i answers mail i - 1) in which every
// chain mail also has one leaf reply, dated just before the chain mail it
// answers: 2 * chainMails mails. The walk carries the chain forwards one mail
// at a time, and every leaf after its parent: about n^2 / 4 visits.
MailList BackwardsChainWithLeaves(TextArena& texts, int chainMails);

// A binary tree dated backwards: mail i (i > 0) answers mail (i - 1) / 2,
// and mail i is dated before mail i - 1; every mail stored `copies` times.
MailList BackwardsBinaryTree(TextArena& texts, int n, int copies = 2);

// 2 * pairs mails: `pairs` parents with ids of their own, dated first, then
// `pairs` replies that all hold one shared id, each answering one parent,
// so that the walk puts the holders of the shared id in the order of the
// parents. The k-th parent gets the reply whose mail number (its place in
// date order) has the k-th smallest value of `priority`: with the priority
// the id index once gave its treap nodes (UnkeyedPriority), the holders of
// the shared id end up in priority order and the treap is a path.
MailList SharedIdInPriorityOrder(TextArena& texts, int pairs,
                                 std::uint32_t (*priority)(std::int32_t));

// The fixed mix of a mail's number that the id index's treap once used as its
// priority (the same for every process, so a log could be written against it).
std::uint32_t UnkeyedPriority(std::int32_t x);

}  // namespace thread_shapes
