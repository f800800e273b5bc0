// The app library's exported symbols: what the loader has to read and look
// up each time the program starts.
#include <QProcess>
#include <QTest>

namespace {

/// Names of the library's defined symbols as nm lists them (mangled), from
/// its dynamic table or, with `dynamic` false, its full table.
QList<QByteArray> definedSymbols(bool dynamic)
{
    QProcess nm;
    QStringList arguments { QStringLiteral("--defined-only"), QStringLiteral(APP_LIBRARY) };
    if (dynamic)
        arguments.prepend(QStringLiteral("-D"));
    nm.start(QStringLiteral("nm"), arguments);
    if (!nm.waitForFinished(60000) || nm.exitCode() != 0)
        return {};
    QList<QByteArray> names;
    for (const QByteArray &line : nm.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() == 3)
            names.append(fields.at(2));
    }
    return names;
}

qsizetype countContaining(const QList<QByteArray> &names, const QByteArray &part)
{
    return std::count_if(names.cbegin(), names.cend(), [&part](const QByteArray &name) { return name.contains(part); });
}

} // namespace

class TestAppLibrary : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void codeFromQmlFilesIsNotExported();
};

void TestAppLibrary::codeFromQmlFilesIsNotExported()
{
    const QList<QByteArray> exported = definedSymbols(true);
    QVERIFY2(exported.contains("orvelia_app_main"), "the entry point must stay exported");
    // The app's own classes stay reachable by the programs that link it.
    QVERIFY(countContaining(exported, "8AppScope") > 0);
    QCOMPARE(countContaining(exported, "QmlCacheGeneratedCode"), 0);

    const QList<QByteArray> all = definedSymbols(false);
    if (all.isEmpty())
        QSKIP("The library carries no full symbol table (stripped).");
    // The code is there, kept to the library: the check above looked for the
    // right names.
    QVERIFY(countContaining(all, "QmlCacheGeneratedCode") > 1000);
}

QTEST_GUILESS_MAIN(TestAppLibrary)
#include "tst_app_library.moc"
