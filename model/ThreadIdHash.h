#pragma once
// The hash of a message id for the id index of thread building. Ids come
// from whoever sent the mail, so the hash is SipHash-1-3 keyed with a random
// key drawn once per process: a sender cannot choose ids that collide in the
// index, as they could against a fixed hash.
#include <cstdint>
#include <string_view>

std::uint64_t thread_id_hash(std::string_view id);
