/*
 * Opens the sign-in pages in both themes at two window widths, measures whether visible items
 * reach past the sides, and saves a picture of the window. pagesFitTheWindow_data() makes the
 * rows; pagesFitTheWindow() builds a root for its row, brings it to the wanted page and waits for
 * what still moves there. overflowing() then walks the item tree. The picture comes last, so a row
 * that fails a check before it saves none.
 */
#include "SignInRoot.h"

#include "core/theme/AppTheme.h"
#include "core/theme/ThemeModeNotifier.h"

#include <QDir>
#include <QRegularExpression>

namespace {

/// Visible items of `root` that stick out of the window sideways.
QStringList overflowing(QQuickItem *root, qreal windowWidth)
{
    QStringList found;
    const auto children = root->childItems();
    for (QQuickItem *child : children) {
        // Visibility and opacity pass down to children in Qt Quick, so the whole branch below such
        // an item is unseen and can be skipped.
        if (!child->isVisible() || child->opacity() == 0)
            continue;
        // A scrolling view's content item draws nothing and is clipped by the
        // view (a list with side margins shifts it sideways): what it holds counts.
        const bool scrolledContent = root->inherits("QQuickFlickable")
                                     && child == root->property("contentItem").value<QQuickItem *>();
        // An item without a size has no box to measure but may still hold children, so only the
        // check is left out and not the walk below it.
        if (!scrolledContent && child->width() > 0 && child->height() > 0) {
            // The bounding box in scene coordinates includes the offsets and scales of all
            // parents, so it can be compared with 0 and the window width.
            const QRectF box = child->mapRectToScene(QRectF(0, 0, child->width(), child->height()));
            // Half a pixel of slack for fractional positions: in a window 480 wide a right edge at
            // 480.4 passes and one at 480.6 is reported.
            if (box.left() < -0.5 || box.right() > windowWidth + 0.5)
                found.append(QStringLiteral("%1 (%2) %3..%4")
                                     .arg(child->objectName(), QString::fromLatin1(child->metaObject()->className()))
                                     .arg(box.left())
                                     .arg(box.right()));
        }
        // Goes on below a reported item too, so one wide parent can lead to several entries.
        found += overflowing(child, windowWidth);
    }
    return found;
}

/// Items below `root` whose text is `text`.
QList<QQuickItem *> itemsWithText(QQuickItem *root, const QString &text)
{
    QList<QQuickItem *> found;
    const auto children = root->childItems();
    for (QQuickItem *child : children) {
        // An item without a text property gives an empty string here, so it never matches a search
        // for a digit. Hidden items are not left out.
        if (child->property("text").toString() == text)
            found.append(child);
        found += itemsWithText(child, text);
    }
    return found;
}

} // namespace

/// Every sign-in page in both themes, on a phone-sized and a wide window:
/// nothing sticks out of the window, and a picture of each goes to the
/// test artefacts for review. Each row is a test of its own for CTest.
class TestSignInLayout : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void pagesFitTheWindow_data();
    void pagesFitTheWindow();

private:
    // Made in the test and not in init(), because the constructor argument depends on the page of
    // the row.
    std::unique_ptr<SignInRoot> m_root;
};

void TestSignInLayout::init()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
}

void TestSignInLayout::cleanup()
{
    m_root.reset();
}

// Seven pages, two themes and two widths give 28 rows. A name such as "login-dark-480" is also
// used for the picture, so it has to be unique and fit for a file name.
void TestSignInLayout::pagesFitTheWindow_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<int>("width");
    for (const char *page : { "splash", "login", "otp-request", "otp-code", "set-password", "set-password-forced",
                              "dashboard" }) {
        for (const bool dark : { false, true }) {
            for (const int width : { 480, 1280 }) {
                const QString name = QStringLiteral("%1-%2-%3")
                                             .arg(QLatin1String(page), dark ? QStringLiteral("dark") : QStringLiteral("light"))
                                             .arg(width);
                QTest::newRow(qPrintable(name)) << QString::fromLatin1(page) << dark << width;
            }
        }
    }
}

// Works in a fixed order: settings, window, page, the end of movement, measurement and picture.
// Measuring earlier could catch items halfway through an animation.
void TestSignInLayout::pagesFitTheWindow()
{
    QFETCH(QString, page);
    QFETCH(bool, dark);
    QFETCH(int, width);

    // The splash row has to find the splash still open, while the other rows go on to the login
    // page.
    m_root = std::make_unique<SignInRoot>(page == QLatin1String("splash") ? 60000 : 0);
    // Animations and theme are set before build(), so the pages are created with them and no
    // change of theme is under way when they are measured.
    m_root->scope->get<AppTheme>()->setAnimationDuration(0);
    m_root->scope->get<ThemeModeNotifier>()->set(dark ? ThemeModeNotifier::Dark : ThemeModeNotifier::Light);
    m_root->server->on("POST", QStringLiteral("/auth/otp/request"), 200,
                       envelope(200, QStringLiteral("Kode OTP telah dikirim ke WhatsApp Anda.")));
    QVERIFY(m_root->build(QSize(width, 800)));

    AppNavigator *navigator = m_root->scope->get<AppNavigator>();
    const QString screens = QStringLiteral("features/auth/presentation/screens/");
    // The login row relies on this default, since no branch below matches it. A page name without
    // a branch of its own would also end up here.
    QString shown = QStringLiteral("loginScreen");
    if (page == QLatin1String("splash")) {
        shown = QStringLiteral("splashScreen");
        // Once the content has faded in.
        QTRY_COMPARE_WITH_TIMEOUT(m_root->item(QStringLiteral("splashContent"))->opacity(), 1.0, 10000);
    } else {
        // The other pages are put over the login page or in its place, so it has to be there
        // first.
        QVERIFY(m_root->waitForPage(QStringLiteral("loginScreen")));
    }
    // Both OTP rows open the same page; "otp-code" is taken on to the second phase further down.
    if (page.startsWith(QLatin1String("otp"))) {
        navigator->push(AppNavigator::pageUrl(screens + QStringLiteral("OtpScreen.qml")),
                        { { QStringLiteral("phone"), QStringLiteral("6281200000006") } });
        shown = QStringLiteral("otpScreen");
    } else if (page == QLatin1String("set-password")) {
        // With a token alone the page takes its ordinary form, which has a back button.
        navigator->push(AppNavigator::pageUrl(screens + QStringLiteral("SetPasswordScreen.qml")),
                        { { QStringLiteral("token"), QStringLiteral("t") } });
        shown = QStringLiteral("setPasswordScreen");
    } else if (page == QLatin1String("set-password-forced")) {
        // The name turns the page into the forced change. replaceAll() leaves it standing alone,
        // without the login page below.
        navigator->replaceAll(AppNavigator::pageUrl(screens + QStringLiteral("SetPasswordScreen.qml")),
                              { { QStringLiteral("token"), QStringLiteral("t") },
                                { QStringLiteral("name"), QStringLiteral("Lukas Hutapea") },
                                { QStringLiteral("phone"), QStringLiteral("6281200000005") } });
        shown = QStringLiteral("setPasswordScreen");
    } else if (page == QLatin1String("dashboard")) {
        navigator->replaceAll(AppNavigator::pageUrl(QStringLiteral("features/daily_reading/presentation/DashboardScreen.qml")),
                              { { QStringLiteral("name"), QStringLiteral("Maria Simanjuntak") },
                                { QStringLiteral("phone"), QStringLiteral("6281200000001") } });
        shown = QStringLiteral("dashboardScreen");
    }
    QVERIFY(m_root->waitForPage(shown));
    if (page == QLatin1String("otp-code")) {
        QVERIFY(m_root->click(QStringLiteral("sendOtpButton")));
        // The code field gets the focus after the reply to the request; the digits must not be
        // typed before that.
        QTRY_VERIFY(m_root->item(QStringLiteral("otpCodeInput"))->hasActiveFocus());
        // Two of four digits show filled and empty places together. A fourth digit would send the
        // code.
        m_root->type(QStringLiteral("12"));
        // Takes the message about the sent code away before the picture.
        m_root->snackBars()->clear();
        // Once the typed digits have scaled in.
        for (const QString &digit : { QStringLiteral("1"), QStringLiteral("2") }) {
            const QList<QQuickItem *> shownDigits = itemsWithText(m_root->currentPage(), digit);
            // With an empty list the loop below would pass without having waited for anything.
            QVERIFY(!shownDigits.isEmpty());
            for (QQuickItem *item : shownDigits)
                QTRY_COMPARE(item->scale(), 1.0);
        }
    }

    // The dashboard's frame belongs to the navigation shell: its body is what this page lays out.
    QQuickItem *content = page == QLatin1String("dashboard") ? m_root->item(QStringLiteral("adaptiveBody"))
                                                             : m_root->currentPage();
    // overflowing() reads the children of its argument without a check, so a missing item has to
    // stop the row here.
    QVERIFY(content);
    // Measures what lies below `content`, not the box of `content` itself.
    const QStringList outside = overflowing(content, width);
    // The failure text has one line per item, with its object name, class, and left and right
    // edges.
    QVERIFY2(outside.isEmpty(), qPrintable(outside.join(QLatin1Char('\n'))));

    const QString folder = QStringLiteral(ARTEFACTS_DIR);
    // mkpath() also succeeds when the folder is already there, so the rows can run in any order.
    QVERIFY(QDir().mkpath(folder));
    const QImage image = m_root->window->grabWindow();
    // The row name becomes part of the file name, for example signin-otp-code-dark-480.png.
    QVERIFY(image.save(folder + QStringLiteral("/signin-%1.png").arg(QString::fromLatin1(QTest::currentDataTag()))));
}

QTEST_MAIN(TestSignInLayout)
#include "tst_signin_layout.moc"
