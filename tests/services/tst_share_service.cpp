/*
 * Drives the share service without a real dialog: the tests open a share, call what its buttons
 * stand for, and check the clipboard, the launched address and the snack bar text. init() answers
 * the URL launcher channel in place of the desktop and collects addresses in m_launched and
 * messages in m_messages. A share is a task that stays unfinished while its dialog is open;
 * copying, sending, dismissing or opening another share finishes it.
 */
#include "ScriptedApiScope.h"

#include "core/services/ShareService.h"
#include "core/widgets/SnackBarHost.h"

#include <Engine.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QTest>
#include <QUrlQuery>

#include <memory>

/// The app's share dialog service: the WhatsApp address, waiting for the
/// dialog, "Salin" and "Kirim lewat WhatsApp" through the desktop's URL
/// launcher.
class TestShareService : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void whatsAppAddress_data();
    void whatsAppAddress();
    void copyPutsTheTextOnTheClipboard();
    void whatsAppOpensTheAddress_data();
    void whatsAppOpensTheAddress();
    void aNewShareReplacesTheOpenOne();

private:
    std::unique_ptr<ScriptedApiScope> m_api;
    std::unique_ptr<QObject> m_snackView;
    QStringList m_launched;
    // The launcher's reply, false meaning that nothing could open the address. It is read at each
    // call, so a test can change it after init().
    bool m_launchAnswer = true;
    QStringList m_messages;
};

void TestShareService::init()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    m_api = std::make_unique<ScriptedApiScope>();
    m_launched.clear();
    m_messages.clear();
    m_launchAnswer = true;
    m_api->engine->setMethodCallHandler(QString::fromLatin1(ShareService::urlLauncherChannel),
                                        [this](const MethodCall &call, const MethodResult &result) {
        m_launched.append(call.arguments.toMap().value(QStringLiteral("url")).toString());
        result.success(m_launchAnswer);
    });
    m_snackView = std::make_unique<QObject>();
    SnackBarHost *host = m_api->scope->get<SnackBarHost>();
    host->attachView(m_snackView.get());
    // The view is the context object of this connection, so deleting it also disconnects the
    // lambda. The signal may arrive with no message on show, hence the check before the text is
    // kept.
    connect(host, &SnackBarHost::currentChanged, m_snackView.get(), [this, host] {
        if (host->showing())
            m_messages.append(host->text());
    });
}

void TestShareService::cleanup()
{
    // Goes first, because the host it is attached to belongs to the scope inside m_api.
    m_snackView.reset();
    m_api.reset();
}

void TestShareService::whatsAppAddress_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("address");

    QTest::newRow("a word") << "Halo" << "https://wa.me/?text=Halo";
    // Left as it is, the & would end the parameter after "a b" and the # would start a fragment.
    // The + becomes %2B because form decoding reads a bare + as a space.
    QTest::newRow("delimiters stay in the text") << "a b&c=d+e#f?g"
                                                 << "https://wa.me/?text=a%20b%26c%3Dd%2Be%23f%3Fg";
    QTest::newRow("lines and asterisks") << "Baris 1\n\n*###!!! Jangan !!!###*"
                                         << "https://wa.me/?text=Baris%201%0A%0A%2A%23%23%23%21%21%21%20Jangan%20%21%21%21%23%23%23%2A";
    // The emoji takes four bytes in UTF-8, and each is escaped on its own: F0 9F 99 8F. The link's
    // own ? and = are escaped too, so they stay part of the text.
    QTest::newRow("emoji and a link") << QString::fromUtf8("Salam 🙏 http://x.test/i/1?a=b")
                                      << "https://wa.me/?text=Salam%20%F0%9F%99%8F%20http%3A%2F%2Fx.test%2Fi%2F1%3Fa%3Db";
}

void TestShareService::whatsAppAddress()
{
    QFETCH(QString, text);
    QFETCH(QString, address);

    const QUrl url = ShareService::whatsAppUrl(text);
    // The default form of toString() decodes some escapes, such as %20, so the fully encoded one
    // is compared.
    QCOMPARE(url.toString(QUrl::FullyEncoded), address);
    // What WhatsApp reads back is the text itself.
    QCOMPARE(QUrlQuery(url).queryItemValue(QStringLiteral("text"), QUrl::FullyDecoded), text);
}

void TestShareService::copyPutsTheTextOnTheClipboard()
{
    ShareService *share = m_api->scope->get<ShareService>();
    // The task is kept and not waited for, since the test itself has to close the dialog.
    auto sharing = share->share(QStringLiteral("Ayat <b>1</b>"));
    QVERIFY(share->showing());
    QCOMPARE(share->text(), QStringLiteral("Ayat <b>1</b>"));
    QVERIFY(!sharing.isReady()); // the caller waits for the dialog

    share->copy();
    QTRY_VERIFY(sharing.isReady());
    QVERIFY(!share->showing());
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Ayat <b>1</b>"));
    QCOMPARE(m_messages, QStringList { ShareService::copiedNotice });
    QVERIFY(m_launched.isEmpty());

    // Closing the dialog otherwise completes the share without copying.
    QGuiApplication::clipboard()->clear();
    // The clipboard was emptied just before, so any text found in it afterwards would come from
    // this share.
    auto dismissed = share->share(QStringLiteral("lain"));
    share->dismiss();
    QTRY_VERIFY(dismissed.isReady());
    QCOMPARE(QGuiApplication::clipboard()->text(), QString());
}

void TestShareService::whatsAppOpensTheAddress_data()
{
    QTest::addColumn<bool>("opens");
    QTest::addColumn<QStringList>("messages");

    QTest::newRow("the desktop opens it") << true << QStringList();
    QTest::newRow("nothing can open it") << false << QStringList { ShareService::cannotOpenWhatsAppNotice };
}

void TestShareService::whatsAppOpensTheAddress()
{
    QFETCH(bool, opens);
    QFETCH(QStringList, messages);

    m_launchAnswer = opens;
    ShareService *share = m_api->scope->get<ShareService>();
    auto sharing = share->share(QStringLiteral("Yuk & ikut"));
    share->sendViaWhatsApp();
    QTRY_VERIFY(sharing.isReady());
    // The dialog closes in both rows; a failed launch is reported only by the snack bar message.
    QVERIFY(!share->showing());
    QTRY_COMPARE(m_launched, QStringList { "https://wa.me/?text=Yuk%20%26%20ikut" });
    QTRY_COMPARE(m_messages, messages);
}

void TestShareService::aNewShareReplacesTheOpenOne()
{
    ShareService *share = m_api->scope->get<ShareService>();
    auto first = share->share(QStringLiteral("satu"));
    auto second = share->share(QStringLiteral("dua"));
    // The first caller is released although its text was neither copied nor sent, so it does not
    // wait for a dialog that is gone.
    QTRY_VERIFY(first.isReady());
    QVERIFY(!second.isReady());
    QCOMPARE(share->text(), QStringLiteral("dua"));
    share->copy();
    QTRY_VERIFY(second.isReady());
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("dua"));
}

// Creates a GUI application, which the clipboard needs.
QTEST_MAIN(TestShareService)
#include "tst_share_service.moc"
