/*
 * Walks the administration pages in one long run per data row, where a step starts from the page
 * and the data the step before it left. init() starts a server with the demo data, builds the root
 * window and points the app at the server; openAs() then opens the dashboard for a demo user. From
 * there pages() sends keys and clicks, and waits until the number of visible items with a given
 * object name matches the demo data. shoot() saves the window under the state's name and the row's
 * tag, so m_tag has to be set first.
 */
#include "../signin/SignInRoot.h"

#include "core/theme/ThemeModeNotifier.h"

#include <DevServer.h>

#include <QDir>
#include <QRegularExpression>

/// The administration pages in the app's real root window against the
/// stand-in service, used from the keyboard: the user list with its search
/// and filters, the editor with the password reset, the device history and
/// the never-signed-in accounts. Each state is also kept as a picture, in
/// light and dark, compact and wide.
class TestAdminScreens : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void pages_data();
    void pages();

private:
    void openAs(int userId, const QSize &size, bool dark);
    void shoot(const QString &name);
    QList<QQuickItem *> visible(const QString &objectName) const;
    int visibleCount(const QString &objectName) const;
    void press(Qt::Key key, int times = 1);

    // Members go in reverse order of declaration, so the root would be destroyed before the server
    // even without cleanup().
    std::unique_ptr<DevServer> m_server;
    std::unique_ptr<SignInRoot> m_root;
    QString m_tag;
};

void TestAdminScreens::init()
{
    m_server = std::make_unique<DevServer>();
    m_server->setRequestLog([](const QString &) {});
    QString error;
    QVERIFY2(m_server->loadData(DevServer::defaultDataPath(), &error), qPrintable(error));
    // A result of 0 means the server is not listening. The base URL is read further down, once the
    // server listens.
    QVERIFY(m_server->listen() != 0);
    m_root = std::make_unique<SignInRoot>(0);
    // Real time: the demo history is measured from the present.
    Clock::setSourceForTesting({});
    AppEnv::loadFromText(QStringLiteral("API_BASE_URL=") + m_server->baseUrl().toString());
}

void TestAdminScreens::cleanup()
{
    // The window and its pages go first, while the server they talk to still exists.
    m_root.reset();
    m_server.reset();
}

void TestAdminScreens::openAs(int userId, const QSize &size, bool dark)
{
    // The id must belong to a demo user, as the result is dereferenced at once. The user is
    // copied, so the later calls on the store cannot change it.
    const DemoUser user = *m_server->store().userById(userId);
    QVERIFY(m_root->openDashboard(m_server->store().createSession(userId), user.name, user.phone, user.role, size, dark));
}

void TestAdminScreens::shoot(const QString &name)
{
    const QString folder = QStringLiteral(ARTEFACTS_DIR) + QStringLiteral("/admin");
    // mkpath() also succeeds when the folder is already there, so both data rows can write into
    // it.
    QVERIFY(QDir().mkpath(folder));
    const QImage image = m_root->window->grabWindow();
    // Both arguments are filled in together: "users" in the row "wide-light" becomes
    // users-wide-light.png.
    QVERIFY(image.save(folder + QStringLiteral("/%1-%2.png").arg(name, m_tag)));
}

namespace {

// Items made by a repeater hang in the item tree only, not the object tree.
void collectVisible(QQuickItem *item, const QString &objectName, QList<QQuickItem *> *found)
{
    // isVisible() is false for an item under a hidden parent too, so leaving out the whole branch
    // loses no match.
    if (!item->isVisible())
        return;
    // The search goes on below a match, and a parent comes before its children. Callers that pick
    // value(0) or value(1) rely on this order.
    if (item->objectName() == objectName)
        found->append(item);
    const QList<QQuickItem *> children = item->childItems();
    for (QQuickItem *child : children)
        collectVisible(child, objectName, found);
}

} // namespace

// Without a current page the list is empty instead of a failure, so the waiting checks can simply
// try again.
QList<QQuickItem *> TestAdminScreens::visible(const QString &objectName) const
{
    QList<QQuickItem *> found;
    if (m_root->currentPage())
        collectVisible(m_root->currentPage(), objectName, &found);
    return found;
}

int TestAdminScreens::visibleCount(const QString &objectName) const
{
    return int(visible(objectName).size());
}

void TestAdminScreens::press(Qt::Key key, int times)
{
    for (int i = 0; i < times; ++i)
        QTest::keyClick(m_root->window.data(), key);
}

void TestAdminScreens::pages_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("dark");

    // The row names become part of the picture names, so they must be unique and fit for a file
    // name.
    QTest::newRow("wide-light") << QSize(1400, 900) << false;
    QTest::newRow("compact-dark") << QSize(420, 860) << true;
}

void TestAdminScreens::pages()
{
    QFETCH(QSize, size);
    QFETCH(bool, dark);
    m_tag = QString::fromLatin1(QTest::currentDataTag());

    // Daniel, developer, signed in in an earlier run.
    openAs(4, size, dark);
    AppNavigator *navigator = m_root->scope->get<AppNavigator>();
    navigator->replaceAll(AppNavigator::pageUrl(QStringLiteral("features/auth/presentation/screens/AdminUserManagementScreen.qml")));
    QVERIFY(m_root->waitForPage(QStringLiteral("adminUserManagementScreen")));
    // The cards arrive with the service's reply. Waiting for the first one keeps the exact count
    // below from running on an empty list.
    QTRY_VERIFY(visibleCount(QStringLiteral("adminUserCard")) > 0);
    // Everyone but Daniel himself.
    QCOMPARE(visibleCount(QStringLiteral("adminUserCard")), int(m_server->store().users().size()) - 1);
    shoot(QStringLiteral("users"));

    // The search field has the focus: typing searches at once.
    QTRY_VERIFY(m_root->item(QStringLiteral("userSearchField"))->hasActiveFocus());
    m_root->type(QStringLiteral("0812000000"));
    QTRY_COMPARE(visibleCount(QStringLiteral("adminUserCard")), 9);
    shoot(QStringLiteral("users-search"));
    // The search text above has ten characters, so ten presses empty the field.
    press(Qt::Key_Backspace, 10);
    // The last letter is one too many and matches nobody; a single Backspace later turns the text
    // into "maria".
    m_root->type(QStringLiteral("mariax"));
    QTRY_COMPARE(visibleCount(QStringLiteral("adminUserCard")), 0);
    QVERIFY(m_root->item(QStringLiteral("emptyUsers"))->isVisible());
    shoot(QStringLiteral("users-empty"));

    // Back to Maria, then from the keyboard into her editor.
    press(Qt::Key_Backspace);
    QTRY_COMPARE(visibleCount(QStringLiteral("adminUserCard")), 1);
    // value() gives a null pointer for an empty list, which the next check reports, where at()
    // would assert.
    QQuickItem *card = visible(QStringLiteral("adminUserCard")).value(0);
    QVERIFY(card);
    card->forceActiveFocus(Qt::TabFocusReason);
    press(Qt::Key_Space);
    QVERIFY(m_root->waitForPage(QStringLiteral("adminEditUserScreen")));
    QTRY_VERIFY(m_root->item(QStringLiteral("contactWhatsAppButton"))->isVisible());
    QTRY_COMPARE(m_root->item(QStringLiteral("deviceActivityCaption"))->property("text").toString(),
                 QStringLiteral("Perangkat & Aktivitas"));
    shoot(QStringLiteral("editor"));
    // The text of each field stands level with the field's icon, the first line of a longer text too.
    m_root->item(QStringLiteral("reasonField"))->setProperty("visible", true);
    for (const QString &name : { QStringLiteral("nameField"), QStringLiteral("phoneField"),
                                 QStringLiteral("reasonField") }) {
        QQuickItem *field = m_root->item(name);
        QVERIFY2(field, qPrintable(name));
        auto *icon = field->findChild<QQuickItem *>(QStringLiteral("editorFieldIcon"));
        auto *input = field->findChild<QQuickItem *>(QStringLiteral("editorFieldInput"));
        QVERIFY(icon && input);
        // Before the layout has run the input has no height, and the positions measured below
        // would mean nothing.
        QTRY_VERIFY(input->height() > 0);
        QRectF line;
        // Position 0 gives the rectangle of the first line. The middle of the whole input would be
        // too low for a text of several lines.
        QMetaObject::invokeMethod(input, "positionToRectangle", Q_RETURN_ARG(QRectF, line), Q_ARG(int, 0));
        const double lineMiddle = input->mapToScene(line.center()).y();
        const double iconMiddle = icon->mapToScene(QPointF(0, icon->height() / 2)).y();
        // Both middles are in scene coordinates. Text at 200 and an icon at 201.5 still pass, an
        // icon at 202 does not.
        QVERIFY2(qAbs(lineMiddle - iconMiddle) <= 1.5,
                 qPrintable(QStringLiteral("%1: text at %2, icon at %3").arg(name).arg(lineMiddle).arg(iconMiddle)));
    }

    // Reset: ask, then the password shown once.
    QVERIFY(m_root->click(QStringLiteral("resetPasswordButton")));
    // A dialog is a popup and not an item of the page, so it is looked up in the object tree and
    // not with visible().
    QObject *ask = m_root->currentPage()->findChild<QObject *>(QStringLiteral("resetPasswordDialog"));
    // "opened" turns true when the opening transition has finished, so the picture shows the
    // dialog complete.
    QTRY_VERIFY(ask->property("opened").toBool());
    shoot(QStringLiteral("editor-reset-question"));
    QMetaObject::invokeMethod(ask, "accept");
    QObject *shown = m_root->currentPage()->findChild<QObject *>(QStringLiteral("temporaryPasswordDialog"));
    QTRY_VERIFY(shown->property("opened").toBool());
    shoot(QStringLiteral("editor-temporary-password"));
    QMetaObject::invokeMethod(shown, "close");
    // Waits for the closing transition, so that the dialog is no longer in front of the card
    // clicked next.
    QTRY_VERIFY(!shown->property("visible").toBool());

    // The device history of the account.
    QVERIFY(m_root->click(QStringLiteral("deviceActivityCard")));
    QVERIFY(m_root->waitForPage(QStringLiteral("deviceActivityScreen")));
    QTRY_VERIFY(visibleCount(QStringLiteral("sessionRow")) > 0);
    // The first page of the history holds 20 sessions, and one press of the button below makes it
    // 40.
    QCOMPARE(visibleCount(QStringLiteral("sessionRow")), 20);
    shoot(QStringLiteral("devices"));
    // Far down the list: reached from the keyboard.
    m_root->item(QStringLiteral("showMoreButton"))->forceActiveFocus(Qt::TabFocusReason);
    press(Qt::Key_Space);
    QTRY_COMPARE(visibleCount(QStringLiteral("sessionRow")), 40);
    navigator->pop();
    QVERIFY(m_root->waitForPage(QStringLiteral("adminEditUserScreen")));

    // The developers' never-signed-in accounts.
    navigator->replaceAll(AppNavigator::pageUrl(QStringLiteral("features/auth/presentation/screens/NeverLoggedInScreen.qml")));
    QVERIFY(m_root->waitForPage(QStringLiteral("neverLoggedInScreen")));
    QTRY_COMPARE(visibleCount(QStringLiteral("deleteAccountButton")), 3);
    shoot(QStringLiteral("never-signed-in"));
    // The middle one of the three accounts.
    QQuickItem *remove = visible(QStringLiteral("deleteAccountButton")).value(1);
    QVERIFY(remove);
    // The click needs a point in the window, while width and height are the button's own, hence
    // the mapping to the scene.
    const QPointF centre = remove->mapToScene(QPointF(remove->width() / 2, remove->height() / 2));
    QTest::mouseClick(m_root->window.data(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    QObject *confirm = m_root->currentPage()->findChild<QObject *>(QStringLiteral("deleteAccountDialog"));
    QTRY_VERIFY(confirm->property("opened").toBool());
    shoot(QStringLiteral("never-signed-in-confirm"));
    QMetaObject::invokeMethod(confirm, "accept");
    // The count falls from 3 to 2 after the deletion is through, so it is waited for.
    QTRY_COMPARE(visibleCount(QStringLiteral("deleteAccountButton")), 2);
}

QTEST_MAIN(TestAdminScreens)
#include "tst_admin_screens.moc"
