/*
 * Feeds texts to AvatarPicture::urlOf and compares the URL it returns, as text, with the expected
 * one. The data function supplies the rows and the test function runs once for each; an empty
 * expected address means that urlOf must return an empty URL.
 */
#include "core/widgets/AvatarPicture.h"

#include <QTest>

/// Which profile pictures the round avatar loads: web addresses only.
class TestAvatarPicture : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void address_data();
    void address();
};

void TestAvatarPicture::address_data()
{
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QString>("address"); // empty: the initials

    QTest::newRow("https") << "https://cdn.example.com/u/7.jpg" << "https://cdn.example.com/u/7.jpg";
    QTest::newRow("http with port and query") << "http://127.0.0.1:8000/storage/a.png?v=2"
                                              << "http://127.0.0.1:8000/storage/a.png?v=2";
    // The expected text has scheme and host in lower case, as QUrl normalises them, so the
    // comparison is with the normalised form and not with the input.
    QTest::newRow("scheme in capitals") << "HTTPS://Example.com/a.png" << "https://example.com/a.png";
    QTest::newRow("spaces around") << "  https://example.com/a.png \n" << "https://example.com/a.png";
    QTest::newRow("nothing") << "" << "";
    QTest::newRow("blank") << "   " << "";
    QTest::newRow("path on the server") << "profile_pictures/7.jpg" << "";
    QTest::newRow("absolute path") << "/storage/7.jpg" << "";
    QTest::newRow("local file") << "file:///home/user/.ssh/id_rsa" << "";
    QTest::newRow("resource") << "qrc:/Orvelia/secret.png" << "";
    QTest::newRow("data") << "data:image/png;base64,iVBORw0KGgo=" << "";
    QTest::newRow("script") << "javascript:alert(1)" << "";
    QTest::newRow("other scheme") << "ftp://example.com/a.png" << "";
    // The third slash begins the path, so the host is empty: an accepted scheme alone is not
    // enough.
    QTest::newRow("no host") << "https:///a.png" << "";
    QTest::newRow("malformed") << "http://exa mple.com/a.png" << "";
}

void TestAvatarPicture::address()
{
    QFETCH(QString, picture);
    QFETCH(QString, address);
    QCOMPARE(AvatarPicture::urlOf(picture).toString(), address);
}

QTEST_APPLESS_MAIN(TestAvatarPicture)
#include "tst_avatar_picture.moc"
