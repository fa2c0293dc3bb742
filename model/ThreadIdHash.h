#pragma once
// The hash of a message id for the id index of thread building. Ids come
// from whoever sent the mail, so the hash is SipHash-1-3 keyed with a random
// key drawn once per process: a sender cannot choose ids that collide in the
// index, as they could against a fixed hash. The priorities of the index's
// search trees come from the same key, so a sender cannot choose the order of
// the mails holding one id so that the tree degenerates into a path either.
#include <cstdint>
#include <string_view>

std::uint64_t thread_id_hash(std::string_view id);

// The search-tree priority of mail number x (its place in date order).
std::uint32_t thread_mail_priority(std::int32_t x);
