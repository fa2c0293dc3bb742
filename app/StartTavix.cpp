/*
 * Acts on the parsed arguments. An unknown option wins over -h and exits with 2, and -h exits with
 * 0. Otherwise the windows are created, the named files opened, and no exit code is given.
 */
#include "app/StartTavix.h"

#include <QByteArray>

#include "app/Forms.h"
#include "app/StartArguments.h"
#include "app/fmain.h"

namespace {

void Print(std::FILE* stream, const QString& text)
{
    // Written in the local 8-bit encoding.
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
    std::fflush(stream);
}

}  // namespace

std::optional<int> StartTavix(const StartArguments& start, std::FILE* out, std::FILE* err)
{
    if (!start.BadOption.isEmpty()) {
        Print(err, QStringLiteral("Tavix: 知らないオプションです: ") + start.BadOption + QLatin1Char('\n') +
                       StartUsage());
        return 2;
    }
    if (start.Help) {
        Print(out, StartUsage());
        return 0;
    }
    CreateForms();
    Tavix->show();
    Tavix->OpenNamedFiles(start.Files);
    return std::nullopt;
}
