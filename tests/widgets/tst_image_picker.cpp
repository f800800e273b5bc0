/*
 * Writes pictures into temporary folders, runs them through ImagePicker and reads the results back
 * to check their size, format and name. prepareFile handles one path and returns the path of the
 * new file, or an empty string if it can't read a picture. prepare takes the list of picked URLs,
 * puts its results in the shared cache folder and leaves out files that fail, so its list can be
 * shorter than the one given.
 */
#include "core/widgets/ImagePicker.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

/// Picked pictures are scaled down to the largest size allowed and written
/// anew as JPEG; what is no picture is left out.
class TestImagePicker : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs before each data row. Warnings count as failures for broken files too, so these have to
    // be turned down without one being logged.
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }

    void scaledAndReencoded_data();
    void scaledAndReencoded();
    void orientationTagIsApplied();
    void longerSideBounded_data();
    void longerSideBounded();
    void notAPictureIsLeftOut_data();
    void notAPictureIsLeftOut();
    void prepareKeepsThePickersOrder();
};

void TestImagePicker::scaledAndReencoded_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<bool>("alpha");
    QTest::addColumn<QSize>("expected");

    // The height follows the width: 2000 × 1280 / 3000 is 853.33, which becomes 853.
    QTest::newRow("wide PNG is scaled to 1280") << QSize(3000, 2000) << QByteArray("png") << false << QSize(1280, 853);
    QTest::newRow("exactly 1280 stays") << QSize(1280, 720) << QByteArray("png") << false << QSize(1280, 720);
    QTest::newRow("narrow JPEG keeps its size") << QSize(640, 1136) << QByteArray("jpeg") << false << QSize(640, 1136);
    // The width of 1000 is below 1280, and the height has no bound unless one is passed.
    QTest::newRow("tall narrow picture is not scaled by its height")
            << QSize(1000, 4000) << QByteArray("png") << false << QSize(1000, 4000);
    QTest::newRow("transparent PNG becomes white behind") << QSize(2560, 100) << QByteArray("png") << true
                                                          << QSize(1280, 50);
    QTest::newRow("BMP") << QSize(1600, 1200) << QByteArray("bmp") << false << QSize(1280, 960);
}

void TestImagePicker::scaledAndReencoded()
{
    QFETCH(QSize, size);
    QFETCH(QByteArray, format);
    QFETCH(bool, alpha);
    QFETCH(QSize, expected);

    QTemporaryDir dir;
    QImage source(size, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    // The transparent pixels are black underneath. JPEG has no alpha, so merely dropping it would
    // give a black picture.
    source.fill(alpha ? QColor(0, 0, 0, 0) : QColor(Qt::darkBlue));
    const QString path = dir.filePath(QStringLiteral("layar saya.") + QString::fromLatin1(format));
    QVERIFY(source.save(path, format.constData()));

    // The folder "out" has not been created at this point, so prepareFile has to make it.
    const QString prepared = ImagePicker::prepareFile(path, 1280, 75, dir.filePath(QStringLiteral("out")));
    QVERIFY(prepared != path);
    QVERIFY(QFileInfo(prepared).fileName().startsWith(QStringLiteral("layar saya-")));
    QVERIFY(prepared.endsWith(QStringLiteral(".jpg")));
    QImageReader reader(prepared);
    QCOMPARE(reader.format(), QByteArray("jpeg"));
    const QImage result = reader.read();
    QCOMPARE(result.size(), expected);
    // The centre must be close to white; the margin up to 255 allows for the loss in JPEG.
    if (alpha)
        QVERIFY(qGray(result.pixel(result.width() / 2, result.height() / 2)) > 245);
    // The original is left as it was.
    QCOMPARE(QImageReader(path).size(), size);
}

void TestImagePicker::orientationTagIsApplied()
{
    QTemporaryDir dir;
    QImage source(200, 100, QImage::Format_RGB32);
    source.fill(Qt::red);
    const QString path = dir.filePath(QStringLiteral("diputar.jpg"));
    QImageWriter writer(path, "jpeg");
    // A camera held upright writes the sideways picture with a tag to turn it.
    writer.setTransformation(QImageIOHandler::TransformationRotate90);
    QVERIFY(writer.write(source));
    const QString prepared = ImagePicker::prepareFile(path, 1280, 75, dir.path());
    QImageReader reader(prepared);
    // With the automatic turn off, the reader gives the pixels as stored. A result of 100 × 200
    // therefore means that the pixels themselves were turned, not that the tag was copied.
    reader.setAutoTransform(false);
    QCOMPARE(reader.read().size(), QSize(100, 200));
}

void TestImagePicker::longerSideBounded_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QSize>("expected");

    // 2000 × 1000 / 3000 is 666.67 and the expected height is 666: the fraction is dropped, not
    // rounded.
    QTest::newRow("wide") << QSize(3000, 2000) << QSize(1000, 666);
    QTest::newRow("tall") << QSize(1500, 4000) << QSize(375, 1000);
    QTest::newRow("square at the bound") << QSize(1000, 1000) << QSize(1000, 1000);
    QTest::newRow("small stays") << QSize(320, 240) << QSize(320, 240);
}

// The profile picture's bound: both sides at most 1000.
void TestImagePicker::longerSideBounded()
{
    QFETCH(QSize, size);
    QFETCH(QSize, expected);

    QTemporaryDir dir;
    QImage source(size, QImage::Format_RGB32);
    source.fill(Qt::darkGreen);
    const QString path = dir.filePath(QStringLiteral("foto.png"));
    QVERIFY(source.save(path, "png"));
    // The last argument bounds the height. Without it the row of 1500 × 4000 would be limited by
    // its width alone and stay taller than 1000.
    const QString prepared = ImagePicker::prepareFile(path, 1000, 85, dir.filePath(QStringLiteral("out")), 1000);
    // Holds for the rows that keep their size as well: a new file is written even when nothing is
    // scaled.
    QVERIFY(prepared != path);
    QCOMPARE(QImageReader(prepared).size(), expected);
}

void TestImagePicker::notAPictureIsLeftOut_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("text named .png") << QByteArray("bukan gambar");
    // The length is passed because the bytes contain zeros, at which a plain C string would end.
    QTest::newRow("broken picture") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
}

void TestImagePicker::notAPictureIsLeftOut()
{
    QFETCH(QByteArray, bytes);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("catatan.png"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    // Closing writes out the buffered bytes, so prepareFile reads the complete file.
    file.close();
    QCOMPARE(ImagePicker::prepareFile(path, 1280, 75, dir.path()), QString());
    // A file that doesn't exist gives the same empty string as one that is no picture.
    QCOMPARE(ImagePicker::prepareFile(dir.filePath(QStringLiteral("hilang.jpg")), 1280, 75, dir.path()), QString());

    // Among pictures, it is left out of what is sent.
    QImage image(10, 10, QImage::Format_RGB32);
    image.fill(Qt::gray);
    QVERIFY(image.save(dir.filePath(QStringLiteral("gambar.png"))));
    ImagePicker picker;
    const QStringList prepared
            = picker.prepare({ QUrl::fromLocalFile(path), QUrl::fromLocalFile(dir.filePath(QStringLiteral("gambar.png"))) });
    // The single result belongs to the second URL, so positions in the result need not match those
    // in the picked list.
    QCOMPARE(prepared.size(), 1);
    QVERIFY(QFileInfo(prepared.first()).fileName().startsWith(QStringLiteral("gambar-")));
}

void TestImagePicker::prepareKeepsThePickersOrder()
{
    QTemporaryDir dir;
    // Not in alphabetical order, so a result sorted by name would fail.
    QStringList names { "c.png", "a.png", "b.png" };
    QList<QUrl> picked;
    for (const QString &name : names) {
        QImage image(10, 10, QImage::Format_RGB32);
        image.fill(Qt::gray);
        QVERIFY(image.save(dir.filePath(name)));
        picked.append(QUrl::fromLocalFile(dir.filePath(name)));
    }
    ImagePicker picker;
    const QStringList prepared = picker.prepare(picked);
    QCOMPARE(prepared.size(), 3);
    for (int i = 0; i < 3; ++i) {
        // Cutting the four characters of ".png" turns "c.png" into "c", and the new name must
        // start with "c-".
        QVERIFY(QFileInfo(prepared[i]).fileName().startsWith(names[i].chopped(4) + QLatin1Char('-')));
        QVERIFY(prepared[i].startsWith(ImagePicker::cacheFolder()));
        // The cache folder lies outside the temporary one and is not removed with it, so each
        // result is deleted here.
        QFile::remove(prepared[i]);
    }
}

QTEST_MAIN(TestImagePicker)
#include "tst_image_picker.moc"
