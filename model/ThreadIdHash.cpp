/*
 * Hashes byte strings with a SipHash-1-3 function keyed by 128 bits drawn once per process, and
 * derives both id hashes and per-mail treap priorities from that one key. The key mixes
 * random-device output with a clock reading and a stack address.
 */
#include "model/ThreadIdHash.h"

#include <chrono>
#include <cstring>
#include <random>

namespace {
struct Key {
    std::uint64_t k0;
    std::uint64_t k1;
};

Key random_key()
{
    std::uint64_t words[2] = {0, 0};
    try {
        std::random_device device;
        for (std::uint64_t& w : words)
            w = (std::uint64_t{device()} << 32) ^ device();
    } catch (...) {
        // No random device: the clock and an address are still not known in
        // advance to whoever wrote the log.
    }
    const auto now = static_cast<std::uint64_t>(
        std::chrono::steady_clock::now().time_since_epoch().count());
    // The clock and the address are mixed in even when the device worked.
    words[0] ^= now;
    words[1] ^= reinterpret_cast<std::uintptr_t>(&words) * 0x9e3779b97f4a7c15ULL;
    return {words[0], words[1]};
}

const Key& process_key()
{
    // A function-local static is initialised once, even when the first calls come from several
    // threads.
    static const Key key = random_key();
    return key;
}

inline std::uint64_t rotl(std::uint64_t x, int b)
{
    return (x << b) | (x >> (64 - b));
}

struct State {
    std::uint64_t v0, v1, v2, v3;
    void round()
    {
        v0 += v1;
        v1 = rotl(v1, 13);
        v1 ^= v0;
        v0 = rotl(v0, 32);
        v2 += v3;
        v3 = rotl(v3, 16);
        v3 ^= v2;
        v0 += v3;
        v3 = rotl(v3, 21);
        v3 ^= v0;
        v2 += v1;
        v1 = rotl(v1, 17);
        v1 ^= v2;
        v2 = rotl(v2, 32);
    }
    void absorb(std::uint64_t m)
    {
        v3 ^= m;
        round();
        v0 ^= m;
    }
};

inline std::uint64_t load_le(const unsigned char* p, std::size_t n)
{
    std::uint64_t w = 0;
    for (std::size_t i = 0; i < n; ++i)
        w |= std::uint64_t{p[i]} << (8 * i);
    return w;
}

std::uint64_t keyed_hash(const unsigned char* p, std::size_t n)
{
    const Key& key = process_key();
    State s{key.k0 ^ 0x736f6d6570736575ULL, key.k1 ^ 0x646f72616e646f6dULL,
            key.k0 ^ 0x6c7967656e657261ULL, key.k1 ^ 0x7465646279746573ULL};
    // Full 8-byte words are absorbed with one round each; the 0 to 7 leftover bytes go into a
    // final word whose top byte is the length mod 256. E.g. n = 11 absorbs one whole word, then 3
    // bytes with 11 in the top byte.
    const std::size_t whole = n & ~std::size_t{7};
    for (std::size_t i = 0; i < whole; i += 8)
        s.absorb(load_le(p + i, 8));
    s.absorb(load_le(p + whole, n - whole) | (std::uint64_t{n & 0xff} << 56));
    s.v2 ^= 0xff;
    // Three finishing rounds follow the single round per word.
    s.round();
    s.round();
    s.round();
    return s.v0 ^ s.v1 ^ s.v2 ^ s.v3;
}
}  // namespace

std::uint64_t thread_id_hash(std::string_view id)
{
    return keyed_hash(reinterpret_cast<const unsigned char*>(id.data()), id.size());
}

std::uint32_t thread_mail_priority(std::int32_t x)
{
    unsigned char bytes[4];
    const auto v = static_cast<std::uint32_t>(x);
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<unsigned char>(v >> (8 * i));
    // The mail number's four bytes are hashed in little-endian order and the high half is kept, so
    // priorities depend on the process key.
    return static_cast<std::uint32_t>(keyed_hash(bytes, sizeof bytes) >> 32);
}
