#pragma once
// What must hold for any log, whatever bytes it was read from: threading
// keeps every mail exactly once at the same address, numbers threads in
// order, and searches only ever hit existing threads.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <unordered_set>

#include "model/mailcut.h"

inline void FuzzCheck(bool ok)
{
    if (!ok)
        std::abort();
}

inline void CheckThreadedLog(mailcut& log, const std::uint8_t* data, std::size_t size)
{
    std::unordered_set<const MailLoginfo*> before;
    for (const MailLoginfo& m : log.Mails)
        before.insert(&m);
    if (!log.Mails.empty())
        FuzzCheck(log.MakeThread());

    std::size_t count = 0;
    int thread = 0;
    std::set<int> threads;
    for (const MailLoginfo& m : log.Mails) {
        FuzzCheck(before.count(&m) == 1);
        FuzzCheck(m.Depth >= 0);
        if (m.Depth == 0)
            ++thread;
        FuzzCheck(m.ThreadNo == thread);
        threads.insert(m.ThreadNo);
        ++count;
    }
    FuzzCheck(count == before.size());

    // A few searches with words cut from the input itself.
    auto word = [&](std::size_t from, std::size_t len) {
        std::string w;
        for (std::size_t i = from; i < size && w.size() < len; ++i)
            if (data[i] != 0)
                w.push_back(static_cast<char>(data[i]));
        return w;
    };
    const int modes[] = {SerchNew, SerchAnd, SerchOr, SerchOr, SerchAnd, 7};
    std::size_t at = size / 3;
    for (int mode : modes) {
        std::string w = word(at, 1 + at % 4);
        at = (at * 7 + 3) % (size + 1);
        const std::set<int> old = log.Hits;
        const int n = log.Serch(w.data(), mode);
        FuzzCheck(n == static_cast<int>(log.Hits.size()));
        for (int h : log.Hits)
            FuzzCheck(threads.count(h) == 1);
        if (mode == SerchAnd)
            for (int h : log.Hits)
                FuzzCheck(old.count(h) == 1);
        if (mode == SerchOr)
            for (int h : old)
                FuzzCheck(log.Hits.count(h) == 1);
        if (mode != SerchNew && mode != SerchAnd && mode != SerchOr)
            FuzzCheck(old == log.Hits);
    }
    // The empty word matches every mail.
    char empty[1] = {0};
    log.Serch(empty, SerchNew);
    FuzzCheck(log.Hits == threads);
}
