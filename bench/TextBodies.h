/*
 * Builds benchmark inputs that are fixed from run to run, with no files or randomness. Body fills
 * its four bodies together on the first call and keeps them for the rest of the run, so later
 * calls cost only a lookup. Lines slices whole lines from the start of one of those bodies.
 * Subjects and Senders return fixed header values, each with the space that follows a header's
 * colon.
 */
#pragma once
// Bodies and header values for the decoding benchmarks, made here,
// deterministically: about 4 MB each of ASCII, UTF-8 Japanese, code page
// 932 and ISO-2022-JP lines, and header values as Japanese and other
// mailers write them.
#include <string>
#include <vector>

namespace text_bench {

// Each value is an index into Body's vector, in the order of lines[], so the enum and that array
// must change together.
enum Kind { kAscii, kUtf8, kCp932, kJis };

inline const std::string& Body(int kind)
{
    static const std::vector<std::string> bodies = [] {
        const char* lines[] = {
            "The meeting moved to Tuesday afternoon; room 3 is booked. Please confirm.\n",
            "\xe6\x9d\xa5\xe9\x80\xb1\xe3\x81\xae\xe4\xbc\x9a\xe8\xad\xb0\xe5\xae\xa4 room 3 "
            "\xe3\x82\x92\xe4\xba\x88\xe7\xb4\x84\xe3\x81\x97\xe3\x81\xbe\xe3\x81\x97\xe3\x81\x9f\n",
            "\x97\x88\x8f\x54\x82\xcc\x89\xef\x8b\x63\x8e\xba room 3 \x82\xf0\x97\x5c\x96\xf1\x82\xb5\x82\xdc\x82"
            "\xb5\x82\xbd\n",
            "\x1b$BMh=5$N2q5D<<\x1b(B room 3 \x1b$B$rM=Ls$7$^$7$?\x1b(B\n",
        };
        std::vector<std::string> out;
        for (const char* line : lines) {
            std::string body;
            // 4u << 20 is 4194304 bytes; the loop stops after the line that crosses it, so each
            // body is slightly over 4 MB and ends with a whole line.
            while (body.size() < (4u << 20))
                body += line;
            out.push_back(std::move(body));
        }
        return out;
    }();
    return bodies[static_cast<std::size_t>(kind)];
}

// The lines of a body (without their line feeds).
inline std::vector<std::string> Lines(int kind, std::size_t count)
{
    std::vector<std::string> out;
    const std::string& body = Body(kind);
    std::size_t at = 0;
    // Lines come in body order from the start; a count of 0 gives an empty vector.
    while (out.size() < count) {
        const std::size_t lf = body.find('\n', at);
        // Every line of a body ends in a line feed, so while count stays within the body's lines
        // each find succeeds and the feed is dropped.
        out.push_back(body.substr(at, lf - at));
        at = lf + 1;
    }
    return out;
}

inline const std::vector<std::string>& Subjects()
{
    static const std::vector<std::string> s = {
        " =?ISO-2022-JP?B?GyRCMnE1RCQ8PCQkTk09TXMkSyREJCQkRhsoQg==?=",
        " Re: =?iso-2022-jp?B?GyRCMnE1RDw8JE5NPUxzGyhC?= (2)",
        " \x81y\x8e\x8a\x8b}\x81z\x8e\x91\x97\xbf\x82\xcc\x8a\x6d\x94\x46",
        " =?UTF-8?B?5Lya6K2w5a6k44Gu5LqI57SE44Gr44Gk44GE44Gm?=",
        " Weekly status report for the build farm",
        " =?UTF-8?B?5pc=?= =?UTF-8?B?peacrA==?=",
    };
    return s;
}

inline const std::vector<std::string>& Senders()
{
    static const std::vector<std::string> s = {
        " \"=?ISO-2022-JP?B?GyRCOzNFRBsoQiAbJEJCQE86GyhC?=\" <yamada@example.co.jp>",
        " =?UTF-8?B?55Sw5LitIOiKseWtkA==?= <tanaka@example.jp>",
        " \"\x97\xe9\x96\xd8 \x88\xea\x98Y\" <suzuki@example.co.jp>",
        " builder@example.com",
        " Andre Dupont <andre@example.fr>",
        " =?iso-8859-1?Q?J=FCrgen?= =?iso-8859-1?Q?_Schm=FCrgen?= <j@example.com>",
    };
    return s;
}

}  // namespace text_bench
