#pragma once

// What both sides of the start-up benchmark measure, and how they report it:
// one line "key=value ..." on standard output.
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>
#include <cstdlib>
#include <QStringList>
#include <QTextStream>

#include <ctime>

namespace Measure {

/// How long a page is left to settle (pictures, replies, glyphs) before its
/// memory is read.
inline constexpr int settleMs = 1500;

/// The monotonic clock in milliseconds, the same for every process.
inline qint64 now()
{
    QElapsedTimer clock;
    clock.start();
    return clock.msecsSinceReference();
}

/// The driver's clock reading taken just before it started this process
/// ("--start <ms>"); the process's own start when missing.
inline qint64 startArgument(const QStringList &arguments)
{
    const qsizetype at = arguments.indexOf(QStringLiteral("--start"));
    if (at >= 0 && at + 1 < arguments.size())
        return arguments.at(at + 1).toLongLong();
    return now();
}

/// Resident and private memory of this process in kB, from the kernel's
/// summary of its mappings.
struct Memory
{
    qint64 rssKb = 0;
    qint64 privateKb = 0;
};

inline Memory readMemory()
{
    Memory memory;
    QFile file(QStringLiteral("/proc/self/smaps_rollup"));
    if (!file.open(QIODevice::ReadOnly))
        return memory;
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (const QByteArray &line : lines) {
        const QList<QByteArray> parts = line.simplified().split(' ');
        if (parts.size() < 2)
            continue;
        const qint64 kb = parts.at(1).toLongLong();
        if (parts.at(0) == "Rss:")
            memory.rssKb = kb;
        else if (parts.at(0) == "Private_Clean:" || parts.at(0) == "Private_Dirty:")
            memory.privateKb += kb;
    }
    return memory;
}

class Report
{
public:
    explicit Report(qint64 start)
        : m_start(start)
    {
    }

    void mark(const QString &key)
    {
        m_values.append(key + QLatin1Char('=') + QString::number(now() - m_start));
        // ORVELIA_BENCH_TRACE=1 shows each mark as it happens.
        if (qEnvironmentVariableIsSet("ORVELIA_BENCH_TRACE")) {
            timespec cpu {};
            clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
            QTextStream(stderr) << "TRACE " << m_values.last() << " cpu=" << (cpu.tv_sec * 1000 + cpu.tv_nsec / 1000000)
                                << Qt::endl;
        }
        if (qEnvironmentVariable("ORVELIA_BENCH_STOP_AT") == key) {
            fflush(stdout);
            std::_Exit(0);
        }
    }

    /// A figure that is no time since the start (a duration the app asks for).
    void value(const QString &key, double value)
    {
        m_values.append(key + QLatin1Char('=') + QString::number(value));
    }

    void memory(const QString &where)
    {
        const Memory memory = readMemory();
        // ORVELIA_BENCH_SMAPS=<prefix> keeps the kernel's list of mappings at
        // each point, as <prefix>-<where>.smaps, to see where the memory goes.
        const QString keep = qEnvironmentVariable("ORVELIA_BENCH_SMAPS");
        if (!keep.isEmpty()) {
            QFile from(QStringLiteral("/proc/self/smaps"));
            QFile to(keep + QLatin1Char('-') + where + QStringLiteral(".smaps"));
            if (from.open(QIODevice::ReadOnly) && to.open(QIODevice::WriteOnly))
                to.write(from.readAll());
        }
        m_values.append(QStringLiteral("rss_%1_kb=%2").arg(where).arg(memory.rssKb));
        m_values.append(QStringLiteral("private_%1_kb=%2").arg(where).arg(memory.privateKb));
        if (qEnvironmentVariable("ORVELIA_BENCH_STOP_AT") == QStringLiteral("memory_") + where) {
            fflush(stdout);
            std::_Exit(0);
        }
    }

    void print() const
    {
        QTextStream out(stdout);
        out << "RESULT " << m_values.join(QLatin1Char(' ')) << Qt::endl;
    }

private:
    qint64 m_start;
    QStringList m_values;
};

} // namespace Measure
