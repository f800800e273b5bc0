#include "AppHarness.h"

#include "SoketiFixture.h"

#include <QTest>

class TestReadingEndToEnd : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void attendanceReachesTheOtherProgram() { QSKIP("not yet"); }
};

QTEST_MAIN(TestReadingEndToEnd)
#include "tst_reading_e2e.moc"
