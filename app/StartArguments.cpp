/*
 * Turns the program's arguments into a StartArguments. Argument 0 is skipped and options are
 * matched until "--". Every other non-empty argument becomes an absolute, cleaned path resolved
 * against workingDir. StartUsage gives the text shown for -h.
 */
#include "app/StartArguments.h"

#include <QDir>

StartArguments ParseStartArguments(const QStringList& arguments, const QString& workingDir)
{
    StartArguments start;
    const QDir dir(workingDir);
    bool options = true;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (options && argument == QStringLiteral("--")) {
            options = false;
        } else if (options && (argument == QStringLiteral("-h") || argument == QStringLiteral("--help"))) {
            start.Help = true;
        } else if (options && argument.size() > 1 && argument.startsWith(QLatin1Char('-'))) {
            if (start.BadOption.isEmpty())
                start.BadOption = argument;
        } else if (!argument.isEmpty()) {
            // As the open dialog gives its files: full, with "." and ".."
            // taken out, so the path matches one the stored list holds.
            start.Files.append(QDir::cleanPath(dir.absoluteFilePath(argument)));
        }
    }
    return start;
}

QString StartUsage()
{
    return QStringLiteral(
        "使い方: Tavix [-h] [--] [ファイル...]\n"
        "メールのログファイルをスレッドで表示し、検索します。\n"
        "指定したファイルは、前回開いていたファイルのあとに開きます。\n"
        "  -h, --help  この説明を表示して終わります\n"
        "  --          これより後はすべてファイル名とします\n");
}
