#pragma once
// The command line of the desktop program:
//   Tavix [-h | --help] [--] [FILE...]
// Qt's own options have been taken out by the application object. "--" ends
// the options; every later argument, and every one that does not start with
// "-" (a lone "-" included), names a file.
#include <QString>
#include <QStringList>

struct StartArguments {
    bool Help = false;     // -h or --help: print the usage and end
    QString BadOption;     // the first unknown option, if any
    QStringList Files;     // the named files as full, clean paths, in order
};

// arguments: the program name first, as QCoreApplication::arguments gives
// them; a relative file name is taken from workingDir.
StartArguments ParseStartArguments(const QStringList& arguments, const QString& workingDir);

// The usage text, in Japanese, ending with a line feed.
QString StartUsage();
