// tavix-gen: writes a synthetic mail log.
//   tavix-gen becky|notes|real|short N SEED OUTFILE
// becky and notes: the varied mix; real: Becky mails shaped like a real
// mailbox (about 1.5 KB each); short: the same header block with one or two
// body lines (about 500 bytes each).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "LogGenerator.h"

namespace {

bool ParseCount(const char* s, unsigned long long& v)
{
    char* end = nullptr;
    if (*s == '\0' || *s == '-')
        return false;
    v = std::strtoull(s, &end, 10);
    return *end == '\0';
}

int Usage()
{
    std::fprintf(stderr, "usage: tavix-gen becky|notes|real|short N SEED OUTFILE\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 5)
        return Usage();
    const std::string kind = argv[1];
    unsigned long long mails = 0, seed = 0;
    if ((kind != "becky" && kind != "notes" && kind != "real" && kind != "short") || !ParseCount(argv[2], mails) ||
        !ParseCount(argv[3], seed))
        return Usage();
    GenOptions opt;
    opt.mails = static_cast<std::size_t>(mails);
    opt.seed = seed;
    if (kind == "real")
        opt.shape = GenShape::Realistic;
    else if (kind == "short")
        opt.shape = GenShape::Short;
    const bool ok = kind != "notes" ? WriteBeckyLogFile(argv[4], opt) : WriteNotesExportFile(argv[4], opt);
    if (!ok) {
        std::fprintf(stderr, "tavix-gen: cannot write %s\n", argv[4]);
        return 1;
    }
    return 0;
}
