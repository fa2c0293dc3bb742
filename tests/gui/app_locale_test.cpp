// The program speaks Japanese under any system language: with the C locale
// in the environment, the locale Qt's widgets and dialogs format with (file
// types, dates, numbers) is Japanese once the application object is made.
#include <QDate>
#include <QLocale>
#include <QTest>

#include "app/TavixApplication.h"

class AppLocaleTest : public QObject {
    Q_OBJECT
private slots:
    void japaneseWhateverTheSystemSays()
    {
        QCOMPARE(QLocale::system().language(), QLocale::C);  // the environment below
        const QLocale locale;
        QCOMPARE(locale.language(), QLocale::Japanese);
        QCOMPARE(locale.territory(), QLocale::Japan);
        QCOMPARE(locale.toString(QDate(2001, 2, 3), QLocale::ShortFormat), QStringLiteral("2001/02/03"));
        QCOMPARE(locale.dayName(1), QStringLiteral("月曜日"));
    }
};

int main(int argc, char** argv)
{
    // An English-speaking system, as far as Qt can tell.
    for (const char* name : {"LC_ALL", "LC_TIME", "LC_NUMERIC", "LC_MESSAGES", "LANGUAGE"})
        qunsetenv(name);
    qputenv("LANG", "C");
    qputenv("LC_ALL", "C");
    TavixApplication app(argc, argv);
    AppLocaleTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "app_locale_test.moc"
