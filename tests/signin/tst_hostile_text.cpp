#include "SignInRoot.h"

#include "core/layout/NavRailExpandedNotifier.h"
#include "core/theme/AppTheme.h"

#include <QRegularExpression>
#include <QuickItems.h>

namespace {

/// Every text item below `root` (hidden ones included) showing `needle`.
void textsShowing(QQuickItem *root, const QString &needle, QList<QQuickItem *> &found)
{
    if (!root)
        return;
    if (root->inherits("QQuickText") && root->property("text").toString().contains(needle))
        found.append(root);
    const QList<QQuickItem *> children = root->childItems();
    for (QQuickItem *child : children)
        textsShowing(child, needle, found);
}

} // namespace

/// A user whose name is markup signs in: the name is shown as the text it
/// is, everywhere (welcome message, dashboard, drawer), and the picture it
/// names is never fetched. A text item that reads markup, put on the same
/// window, fetches its picture from the same server: proof that a fetch
/// would have been seen.
class TestHostileText : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void markupInANameStaysText_data();
    void markupInANameStaysText();

private:
    std::unique_ptr<SignInRoot> m_root;
};

void TestHostileText::init()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
}

void TestHostileText::cleanup()
{
    m_root.reset();
}

void TestHostileText::markupInANameStaysText_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("sidebar");
    QTest::newRow("compact, drawer opened") << QSize(480, 800) << false;
    QTest::newRow("wide, sidebar") << QSize(1280, 800) << true;
}

void TestHostileText::markupInANameStaysText()
{
    QFETCH(QSize, size);
    QFETCH(bool, sidebar);

    m_root = std::make_unique<SignInRoot>();
    m_root->scope->get<AppTheme>()->setAnimationDuration(0);
    m_root->scope->get<NavRailExpandedNotifier>()->set(sidebar);
    LoopbackServer &server = *m_root->server;
    const QByteArray png = QByteArray::fromBase64(
            "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8DwHwAFBQIAX8jx0gAAAABJRU5ErkJggg==");
    server.on("GET", QStringLiteral("/x.png"), 200, png, { { "Content-Type", "image/png" } });
    server.on("GET", QStringLiteral("/canary.png"), 200, png, { { "Content-Type", "image/png" } });

    const QString name = QStringLiteral("<img src=\"%1\"><b>Maria</b>").arg(server.url(QStringLiteral("/x.png")).toString());
    server.on("POST", QStringLiteral("/auth/login"), 200,
              envelope(200, QStringLiteral("Login berhasil"),
                       signInData(QStringLiteral("tok-1"), name, QStringLiteral("6281200000001"), false)));

    QVERIFY(m_root->build(size));
    QVERIFY(m_root->waitForPage(QStringLiteral("loginScreen")));
    m_root->item(QStringLiteral("phoneField"))->setProperty("text", QStringLiteral("081200000001"));
    m_root->item(QStringLiteral("passwordField"))->setProperty("text", QStringLiteral("member123"));
    QVERIFY(m_root->click(QStringLiteral("loginButton")));
    QVERIFY(m_root->waitForPage(QStringLiteral("dashboardScreen")));
    QCOMPARE(m_root->snackBars()->text(), QStringLiteral("Selamat datang kembali, ") + name + QLatin1Char('!'));

    if (!sidebar) {
        QVERIFY(m_root->click(QStringLiteral("drawerButton")));
        QObject *drawer = m_root->currentPage()->findChild<QObject *>(QStringLiteral("navigationDrawer"));
        QTRY_COMPARE(drawer->property("position").toDouble(), 1.0);
    }
    QQuickItem *content = m_root->window->contentItem();
    QTRY_VERIFY(findQuickItem(content, QStringLiteral("drawerUserName"), true));

    // A text that reads markup fetches its picture; the name's picture never came.
    QQmlComponent canary(m_root->engine->qmlEngine());
    canary.setData(QStringLiteral("import QtQuick\nText { text: '<img src=\"%1\">' }")
                           .arg(server.url(QStringLiteral("/canary.png")).toString())
                           .toUtf8(),
                   QUrl());
    std::unique_ptr<QObject> probe(canary.create());
    QVERIFY2(probe, qPrintable(canary.errorString()));
    qobject_cast<QQuickItem *>(probe.get())->setParentItem(content);
    QTRY_COMPARE(server.requestsTo(QStringLiteral("/canary.png")).size(), 1);
    QCOMPARE(server.requestsTo(QStringLiteral("/x.png")).size(), 0);

    // Shown, as written, by the welcome message, the dashboard and the drawer.
    QList<QQuickItem *> shown;
    textsShowing(content, name, shown);
    QStringList places;
    for (QQuickItem *text : std::as_const(shown)) {
        QVERIFY2(text->property("textFormat").toInt() == Qt::PlainText, qPrintable(text->objectName()));
        if (text->isVisible())
            places.append(text->objectName().isEmpty() ? QString::fromLatin1(text->parentItem()->metaObject()->className())
                                                       : text->objectName());
    }
    QVERIFY2(places.contains(QStringLiteral("dashboardUserName")), qPrintable(places.join(u' ')));
    QVERIFY2(places.contains(QStringLiteral("drawerUserName")), qPrintable(places.join(u' ')));
    QVERIFY2(places.size() >= 3, qPrintable(places.join(u' '))); // the snack-bar's message besides
}

QTEST_MAIN(TestHostileText)
#include "tst_hostile_text.moc"
