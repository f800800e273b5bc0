#include "InMemorySecureStorage.h"

#include "core/config/AppEnv.h"
#include "core/services/SessionManager.h"
#include "core/utils/AppScope.h"
#include "core/widgets/SnackBarHost.h"
#include "features/auth/data/AuthTokenStorage.h"
#include "features/auth/presentation/screens/AdminEditUserScreenState.h"
#include "features/auth/presentation/screens/AdminUserFilter.h"
#include "features/auth/presentation/screens/AdminUserManagementScreenState.h"
#include "features/auth/presentation/screens/NeverLoggedInScreenState.h"

#include <DevServer.h>
#include <Engine.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// An undefined device leaves the key out. A default-constructed QJsonValue is null and not
// undefined, so account 5 of the fixture carries "device" with the value null.
QJsonObject account(int id, const QString &name, const QString &phone, const QJsonValue &device)
{
    QJsonObject user { { "id", id }, { "name", name }, { "phone_number", phone }, { "role", "member" } };
    if (!device.isUndefined())
        user.insert("device", device);
    return user;
}

// Platforms form a list because one account can have devices of several kinds, like account 3 with
// both.
QJsonObject device(const QString &status, const QStringList &platforms)
{
    return { { "device_status", status }, { "platforms", QJsonArray::fromStringList(platforms) } };
}

/// Accounts of every kind the list meets; account 4 is the viewer's own.
QJsonArray fixture()
{
    return {
        account(1, "Maria Simanjuntak", "081211112222", device("active", { "android" })),
        account(2, "Yohanes Pardede", "6281233334444", device("inactive", { "ios" })),
        account(3, "Andreas", "6212345000", device("active", { "android", "ios" })),
        account(4, "Ruth Wijaya", "6281255556666", device("active", { "android" })),
        account(5, "Tanpa Perangkat", "6281277778888", QJsonValue()),
        account(6, "Perangkat Rusak", "", QJsonValue("bukan objek")),
        account(7, "Sari MARIA", "6281212349999", device("uninstalled", { "android" })),
    };
}

// The ids are numbers in the JSON and text from here on, the form in which the expected lists and
// the viewer's own id are given.
QStringList idsOf(const QJsonArray &users)
{
    QStringList ids;
    for (const QJsonValue &user : users)
        ids.append(adminUserId(user.toObject()));
    return ids;
}

/// Stands in for the root's snack-bar view, so that messages are shown.
struct SnackBars
{
    // Serves as the attached view and as the context of the connection below, which therefore ends
    // when this object is destroyed.
    QObject view;
    // Fetched from the current scope in attach() and not owned here.
    SnackBarHost *host = nullptr;
    // The texts in the order shown. Tests read it by index, so an additional message also shows up
    // as a failure.
    QStringList seen;

    // Needs a current AppScope, so it is called after the scope has been created. The lambda keeps
    // a pointer to this struct, which must stay where it is from then on.
    void attach()
    {
        host = AppScope::current()->get<SnackBarHost>();
        host->attachView(&view);
        QObject::connect(host, &SnackBarHost::currentChanged, &view, [this] {
            if (!host->showing())
                return;
            // The text is taken before the message is hidden. Hiding is queued, so the host
            // finishes sending this signal before its current message changes again.
            seen.append(host->text());
            // The next one at once: the tests do not wait out each message.
            QMetaObject::invokeMethod(host, &SnackBarHost::hideCurrent, Qt::QueuedConnection);
        });
    }
};

/// Keeps every message written while it lives, and still lets QtTest see them.
class MessageLog
{
public:
    // Qt's message handler is a plain function without a pointer to an object, which is why the
    // lines and the previous handler are static. That allows one log at a time: a second one would
    // clear the lines of the first.
    MessageLog()
    {
        s_lines.clear();
        s_previous = qInstallMessageHandler(&MessageLog::handle);
    }
    // Puts back the handler found at construction, so logs must end in the reverse order of their
    // creation.
    ~MessageLog() { qInstallMessageHandler(s_previous); }
    QString all() const { return s_lines.join(QLatin1Char('\n')); }

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        s_lines.append(message);
        // Passing the message on keeps QtTest informed, and with it the rule from init() that a
        // warning fails the test.
        if (s_previous)
            s_previous(type, context, message);
    }
    static inline QtMessageHandler s_previous = nullptr;
    static inline QStringList s_lines;
};

} // namespace

/// The administrators' user list (search, filters, counts, the own
/// account), the user editor (who may do what, saving, the temporary
/// password) and the developers' never-signed-in accounts, against the
/// stand-in service.
class TestUserManagement : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void searchFilterAndCounts_data();
    void searchFilterAndCounts();
    void ownAccountLeftOutAfterARestart();
    void refusedListEndsOnlyTheSessionItWasAskedFor_data();
    void refusedListEndsOnlyTheSessionItWasAskedFor();
    void editorPermissions_data();
    void editorPermissions();
    void saveRefusesWhatCannotBeSent_data();
    void saveRefusesWhatCannotBeSent();
    void rejectedSaveKeepsTheEditorOpen();
    void temporaryPasswordDialog();
    void resetRefusedShowsTheReason();
    void neverSignedInListAndDeletion();

private:
    // Stores the token and the role of a demo user, as if the app had been started again with a
    // session.
    void signInAs(int userId);
    QList<QJsonObject> putsTo(const QString &path) const;

    std::unique_ptr<DevServer> m_server;
    std::unique_ptr<Engine> m_engine;
    std::unique_ptr<AppScope> m_scope;
    std::unique_ptr<InMemorySecureStorage> m_storage;
    // Method and path as one text, such as "GET /admin/users", with the raw body beside it, in the
    // order the server handled them.
    QList<std::pair<QString, QByteArray>> m_requests;
    // The links the app asked the platform to open. None is really opened.
    QStringList m_launched;
    std::unique_ptr<SnackBars> m_snackBars;
};

// The order matters: the server listens before its address is read, the engine exists before the
// scope and the storage that are built on it, and the snack bars come last because they take their
// host from the current scope.
void TestUserManagement::init()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    m_server = std::make_unique<DevServer>();
    m_server->setRequestLog([](const QString &) {});
    QString error;
    QVERIFY2(m_server->loadData(DevServer::defaultDataPath(), &error), qPrintable(error));
    QVERIFY(m_server->listen() != 0);
    m_requests.clear();
    // Set after the demo data is loaded and before the app knows the address, so the record starts
    // with the app's first request.
    m_server->setRequestObserver([this](const ApiRequest &request, const ApiReply &) {
        m_requests.append({ QString::fromLatin1(request.method) + QLatin1Char(' ') + request.path, request.body });
    });
    AppEnv::loadFromText(QStringLiteral("API_BASE_URL=") + m_server->baseUrl().toString());
    m_engine = std::make_unique<Engine>(EngineProject(QStringLiteral("data")));
    m_scope = std::make_unique<AppScope>(m_engine.get());
    m_storage = std::make_unique<InMemorySecureStorage>(m_engine.get());
    m_launched.clear();
    // Answers in place of the platform's launcher. The success makes the app go on as if the link
    // had opened.
    m_engine->setMethodCallHandler(QStringLiteral("orvelia/url_launcher"),
                                   [this](const MethodCall &call, const MethodResult &result) {
        m_launched.append(call.arguments.toMap().value(QStringLiteral("url")).toString());
        result.success(true);
    });
    m_snackBars = std::make_unique<SnackBars>();
    m_snackBars->attach();
}

// Takes things down from the user's side to the service: the view before the scope that provides
// its host, the scope and the storage before the engine, the server after its clients.
void TestUserManagement::cleanup()
{
    m_snackBars.reset();
    m_scope.reset();
    m_storage.reset();
    m_engine.reset();
    m_server.reset();
    AppEnv::reset();
}

void TestUserManagement::signInAs(int userId)
{
    // A stored session only, as after a restart: no sign-in in this run.
    m_storage->setEntry(QString::fromLatin1(AuthTokenStorage::keyToken), m_server->store().createSession(userId));
    // The role is stored next to the token because the token alone does not tell it. The id must
    // be one of the demo users, as the result is dereferenced.
    m_storage->setEntry(QString::fromLatin1(AuthTokenStorage::keyUserRole), m_server->store().userById(userId)->role);
}

QList<QJsonObject> TestUserManagement::putsTo(const QString &path) const
{
    QList<QJsonObject> bodies;
    for (const auto &[line, body] : m_requests) {
        if (line == QStringLiteral("PUT ") + path)
            bodies.append(QJsonDocument::fromJson(body).object());
    }
    return bodies;
}

// Counts follow the search text but not the two filters, so the filter rows repeat the numbers of
// the first row. Account 3 has both platforms and counts in each, so android and ios together need
// not give the total. Accounts 5 and 6 have no usable device record and are "unknown".
void TestUserManagement::searchFilterAndCounts_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QStringList>("shown");
    // "total android ios active inactive uninstalled unknown"
    QTest::addColumn<QString>("counts");

    QTest::newRow("everyone but the own account") << "" << "" << "" << QStringList { "1", "2", "3", "5", "6", "7" }
                                                  << "6 3 2 2 1 1 2";
    // Upper and lower case are the same: "MARIA" finds "Maria Simanjuntak" at the start and "Sari
    // MARIA" at the end of a name.
    QTest::newRow("capitals, inside a word") << "MARIA" << "" << "" << QStringList { "1", "7" } << "2 2 0 1 0 1 0";
    // A leading 0 stands for 62, so account 1, stored as 0812, and the accounts stored as 62812
    // are found alike. Account 3 begins with 6212 and stays out.
    QTest::newRow("0812 finds 0812 and 62812") << "0812" << "" << "" << QStringList { "1", "2", "5", "7" }
                                               << "4 2 1 1 1 1 1";
    // Digits are looked for with 62 in front. Account 7 has 1234 in the middle of 6281212349999
    // and is not found, while 6212345000 of account 3 is.
    QTest::newRow("1234 looks for 621234 only") << "1234" << "" << "" << QStringList { "3" } << "1 1 1 1 0 0 0";
    // Without digits there is no number to look for. An empty number search would match everybody.
    QTest::newRow("no digits, no name: nothing") << "xyz" << "" << "" << QStringList {} << "0 0 0 0 0 0 0";
    QTest::newRow("the own number is not found") << "55556666" << "" << "" << QStringList {} << "0 0 0 0 0 0 0";
    QTest::newRow("status filter keeps the counts") << "" << "active" << "" << QStringList { "1", "3" }
                                                    << "6 3 2 2 1 1 2";
    QTest::newRow("platform filter keeps the counts") << "" << "" << "android" << QStringList { "1", "3", "7" }
                                                      << "6 3 2 2 1 1 2";
    // Accounts 5 and 6 are unknown and have no platform, so a platform filter leaves neither of
    // them.
    QTest::newRow("unknown hidden by a platform") << "" << "unknown" << "ios" << QStringList {} << "6 3 2 2 1 1 2";
    // The filters are combined: 1 and 3 are active, 2 and 3 have ios, and 3 alone passes both.
    QTest::newRow("both filters") << "" << "active" << "ios" << QStringList { "3" } << "6 3 2 2 1 1 2";
}

void TestUserManagement::searchFilterAndCounts()
{
    QFETCH(QString, query);
    QFETCH(QString, status);
    QFETCH(QString, platform);
    QFETCH(QStringList, shown);
    QFETCH(QString, counts);

    // The own id is given as text. Account 4 is missing from the shown list and from the counts,
    // so it has to be dropped before counting.
    const AdminUserSelection selection = selectAdminUsers(fixture(), QStringLiteral("4"), query, status, platform);
    QCOMPARE(idsOf(selection.shown), shown);
    const QStringList expected = counts.split(QLatin1Char(' '));
    // The order has to match the one named above the counts column.
    const QStringList actual {
        QString::number(selection.total), QString::number(selection.android), QString::number(selection.ios),
        QString::number(selection.perStatus.value("active")), QString::number(selection.perStatus.value("inactive")),
        QString::number(selection.perStatus.value("uninstalled")), QString::number(selection.perStatus.value("unknown")),
    };
    QCOMPARE(actual, expected);
}

void TestUserManagement::ownAccountLeftOutAfterARestart()
{
    signInAs(3); // Ruth, admin
    AdminUserManagementScreenState list;
    list.componentComplete();
    QTRY_VERIFY(!list.loading() && !list.users().isEmpty());
    // signInAs() stored no id, so the list has to find out by itself whose session it is.
    QCOMPARE(list.currentUserId(), QStringLiteral("3"));
    QStringList ids;
    for (const QVariant &card : list.users())
        ids.append(card.toMap().value("id").toString());
    // Both directions are checked: a list that dropped too much would also be without id 3.
    QVERIFY(ids.contains("1"));
    QVERIFY(!ids.contains("3"));
    // "Semua" counts without her as well.
    const int all = int(m_server->store().users().size());
    QCOMPARE(list.statusChips().first().toMap().value("label").toString(), QStringLiteral("Semua %1").arg(all - 1));

    // Chips: a status filter, tapped twice, is off again; a status with no
    // account shows only while selected.
    list.chooseStatus("inactive");
    // One demo account is inactive. The filter works on the loaded list, so there is nothing to
    // wait for.
    QCOMPARE(list.users().size(), 1);
    // Maria is not inactive, so this search brings the count of the selected chip to 0. The chip
    // has to stay, as tapping it is how the filter is taken off.
    list.setQuery("Maria");
    const QVariantList chips = list.statusChips();
    QVERIFY(std::any_of(chips.cbegin(), chips.cend(), [](const QVariant &chip) {
        return chip.toMap().value("key") == "inactive" && chip.toMap().value("label") == QStringLiteral("🟡 Tidak aktif 0");
    }));
    list.chooseStatus("inactive");
    QCOMPARE(list.selectedStatus(), QString());
    // The search for Maria is still in force after the filter is gone, and she is the one account
    // left.
    QCOMPARE(list.users().size(), 1);
}

void TestUserManagement::refusedListEndsOnlyTheSessionItWasAskedFor_data()
{
    QTest::addColumn<bool>("signedInAgainMeanwhile");
    QTest::newRow("late answer for an earlier session") << true;
    QTest::newRow("answer for the current session") << false;
}

// The list is refused with 401. When another session was stored while the
// request was out (the user signed in again), the late answer ends nothing;
// otherwise the session ends with its notice.
void TestUserManagement::refusedListEndsOnlyTheSessionItWasAskedFor()
{
    QFETCH(bool, signedInAgainMeanwhile);
    signInAs(3); // Ruth, admin
    const QString tokenKey = QString::fromLatin1(AuthTokenStorage::keyToken);
    // A second session of the same user. The two cases differ in the token alone, so the user's id
    // cannot be what decides.
    const QString laterToken = m_server->store().createSession(3);
    m_server->setReplyOverride([&](const ApiRequest &request) -> std::optional<ApiReply> {
        // No value means that the server answers as usual, so the other requests still work.
        if (request.path != QLatin1String("/admin/users"))
            return std::nullopt;
        // Changing the token while the server handles the request puts the new sign-in between
        // question and answer, with no timing to get right.
        if (signedInAgainMeanwhile)
            m_storage->setEntry(tokenKey, laterToken);
        return ApiReply::unauthenticated();
    });

    // Created before the list, so that no line of its first request is missed.
    const MessageLog log;
    AdminUserManagementScreenState list;
    list.componentComplete();
    QTRY_VERIFY(std::any_of(m_requests.cbegin(), m_requests.cend(),
                            [](const auto &request) { return request.first == QLatin1String("GET /admin/users"); }));
    if (signedInAgainMeanwhile) {
        // An ignored answer changes nothing that could be waited for, so the log line marks the
        // moment it was dealt with. The checks that nothing happened mean something from here on.
        QTRY_VERIFY(log.all().contains(QStringLiteral("401 for a request of an earlier session ignored")));
        QCOMPARE(m_storage->entry(tokenKey), laterToken);
        QVERIFY(!m_snackBars->seen.contains(QString::fromUtf8(SessionManager::expiredNotice)));
        // No sign-out is under way that could still remove the token after the checks.
        QVERIFY(!SessionManager::instance()->isBusy());
    } else {
        // Here the stored token is the one the request was sent with, so the 401 is about the
        // current session: the token goes first, then the user is told.
        QTRY_VERIFY(!m_storage->contains(tokenKey));
        QTRY_VERIFY(m_snackBars->seen.contains(QString::fromUtf8(SessionManager::expiredNotice)));
    }
}

// One row for each pairing of viewer and edited account. An administrator may reset members and
// moderators, a developer also administrators and other developers, and nobody their own account.
// The blocking switch depends on whether the account is the own one and not on the roles.
void TestUserManagement::editorPermissions_data()
{
    QTest::addColumn<QString>("viewer");
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("self");
    QTest::addColumn<bool>("canReset");
    QTest::addColumn<bool>("switchEnabled");
    QTest::addColumn<bool>("whatsApp");
    QTest::addColumn<QString>("firstRole");

    QTest::newRow("admin, member") << "admin" << "member" << false << true << true << false << "admin";
    QTest::newRow("admin, moderator") << "admin" << "moderator" << false << true << true << false << "admin";
    QTest::newRow("admin, admin") << "admin" << "admin" << false << false << true << false << "admin";
    // The role list begins with "developer" because the edited account is one, although the viewer
    // is an administrator: otherwise the present role would be missing from the choices.
    QTest::newRow("admin, developer") << "admin" << "developer" << false << false << true << false << "developer";
    QTest::newRow("admin, self") << "admin" << "admin" << true << false << false << false << "admin";
    QTest::newRow("developer, member") << "developer" << "member" << false << true << true << true << "admin";
    QTest::newRow("developer, admin") << "developer" << "admin" << false << true << true << true << "admin";
    QTest::newRow("developer, developer") << "developer" << "developer" << false << true << true << true << "developer";
    QTest::newRow("developer, self") << "developer" << "developer" << true << false << false << true << "developer";
    QTest::newRow("no role given counts as member") << "admin" << "" << false << true << true << false << "admin";
}

void TestUserManagement::editorPermissions()
{
    QFETCH(QString, viewer);
    QFETCH(QString, target);
    QFETCH(bool, self);
    QFETCH(bool, canReset);
    QFETCH(bool, switchEnabled);
    QFETCH(bool, whatsApp);
    QFETCH(QString, firstRole);

    // The id is a number here and text in setCurrentUserId(), so recognising the own account has
    // to work across both types.
    QVariantMap user { { "id", 42 }, { "name", "Target" }, { "phone_number", "081234567890" } };
    if (!target.isEmpty())
        user.insert("role", target);
    AdminEditUserScreenState editor;
    editor.setUser(user);
    editor.setCurrentUserId(self ? QStringLiteral("42") : QStringLiteral("7"));
    editor.setViewerRole(viewer);

    QCOMPARE(editor.canResetPassword(), canReset);
    QCOMPARE(editor.editingSelf(), !switchEnabled);
    QCOMPARE(editor.viewerIsDeveloper(), whatsApp);
    QCOMPARE(editor.roleOptions().first().toMap().value("value").toString(), firstRole);
    // Without "developer" there are three roles to choose from, with it four.
    QCOMPARE(editor.roleOptions().size(), firstRole == QLatin1String("developer") ? 4 : 3);
    QCOMPARE(editor.selectedRole(), target.isEmpty() ? QStringLiteral("member") : target);
    // The own account cannot be blocked, whatever asks.
    editor.setBlocked(true);
    // setBlocked(true) has an effect exactly where the switch is enabled. On the own account the
    // value stays false, so the rule lies in the state object and not merely in a disabled switch.
    QCOMPARE(editor.blocked(), switchEnabled);
    QCOMPARE(editor.deviceEndpoint(), QStringLiteral("/admin/users/42/devices"));
    QCOMPARE(editor.deviceTitle(), QStringLiteral("Perangkat Target"));
}

// Two rows are stopped before anything is sent, two go through. An empty "sent" means that no PUT
// may have reached the server.
void TestUserManagement::saveRefusesWhatCannotBeSent_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<bool>("blocked");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("chosenRole");
    QTest::addColumn<QString>("notice");
    QTest::addColumn<QByteArray>("sent"); // empty: nothing sent

    // The reason is trimmed before it is checked, so three blanks count as none.
    QTest::newRow("blocked without a reason") << "member" << true << "   " << "" << "Silakan masukkan alasan pemblokiran."
                                              << QByteArray();
    // A role the editor does not know is not replaced in silence: saving waits until somebody
    // picks one, as the next row does.
    QTest::newRow("unknown role, not chosen") << "superuser" << false << "" << ""
                                              << "Silakan pilih level / role pengguna." << QByteArray();
    QTest::newRow("unknown role, member chosen")
            << "superuser" << false << "" << "member" << "Informasi pengguna berhasil disimpan."
            << QByteArray(R"({"name":"Maria Simanjuntak","phone_number":"6281200000001","role":"member","is_blocked":false,"block_reason":""})");
    // The same trimming applies to what is sent: "  Spam  " arrives as "Spam".
    QTest::newRow("blocked with a reason")
            << "member" << true << "  Spam  " << "" << "Informasi pengguna berhasil disimpan."
            << QByteArray(R"({"name":"Maria Simanjuntak","phone_number":"6281200000001","role":"member","is_blocked":true,"block_reason":"Spam"})");
}

void TestUserManagement::saveRefusesWhatCannotBeSent()
{
    QFETCH(QString, role);
    QFETCH(bool, blocked);
    QFETCH(QString, reason);
    QFETCH(QString, chosenRole);
    QFETCH(QString, notice);
    QFETCH(QByteArray, sent);

    signInAs(3);
    // Not completed on purpose of the check below: without componentComplete() it does not load,
    // so a GET for the user list comes from the save.
    AdminUserManagementScreenState list;
    AdminEditUserScreenState editor;
    // The number is given in its written form. Blanks go and the leading 0 becomes 62, so 0812
    // 0000 0001 is sent as 6281200000001.
    editor.setUser({ { "id", 1 }, { "name", "Maria Simanjuntak" }, { "phone_number", "0812 0000 0001" },
                     { "role", role } });
    editor.setCurrentUserId(QStringLiteral("3"));
    // The editor sends nothing by itself; it hands the save to the list, which has to outlive it.
    editor.setSaver(&list);
    editor.setBlocked(blocked);
    editor.setReason(reason);
    // Choosing a role is a step of its own, left out where the row is about nobody having chosen.
    if (!chosenRole.isEmpty())
        editor.setSelectedRole(chosenRole);
    QSignalSpy saved(&editor, &AdminEditUserScreenState::saved);

    auto saving = editor.runSave();
    // Runs the event loop until the coroutine is done, which the server's answer needs as well.
    QCoro::waitFor(std::move(saving));
    QTRY_VERIFY(m_snackBars->seen.contains(notice));
    // saved() is sent for a successful save and not for a refused one, so whoever closes the
    // editor can rely on it.
    QCOMPARE(saved.size(), sent.isEmpty() ? 0 : 1);
    QList<QByteArray> bodies;
    for (const auto &[line, body] : m_requests) {
        if (line == QLatin1String("PUT /admin/users/1"))
            bodies.append(body);
    }
    // Raw bytes are compared, so the order of the keys and the number of requests count too:
    // exactly one PUT, or none.
    QCOMPARE(bodies, sent.isEmpty() ? QList<QByteArray>() : QList<QByteArray>({ sent }));
    if (!sent.isEmpty()) // the list reloads after a save
        QTRY_VERIFY(std::any_of(m_requests.cbegin(), m_requests.cend(),
                                [](const auto &request) { return request.first == QLatin1String("GET /admin/users"); }));
    // The busy flag has to fall on the refused paths as well, or the editor could not be used
    // again.
    QVERIFY(!editor.saving());
}

void TestUserManagement::rejectedSaveKeepsTheEditorOpen()
{
    signInAs(3); // an admin may not make an admin
    AdminUserManagementScreenState list;
    AdminEditUserScreenState editor;
    editor.setUser({ { "id", 1 }, { "name", "Maria" }, { "phone_number", "6281200000001" }, { "role", "member" } });
    editor.setSaver(&list);
    // The editor lets an administrator pick this role; it is the server that refuses it.
    editor.setSelectedRole("admin");
    QSignalSpy saved(&editor, &AdminEditUserScreenState::saved);
    auto saving = editor.runSave();
    QCoro::waitFor(std::move(saving));
    // The editor's own words come first, then the reason as the server gave it.
    QTRY_COMPARE(m_snackBars->seen.value(0),
                 QStringLiteral("Gagal menyimpan: Hanya developer yang dapat mengubah admin atau developer."));
    QCOMPARE(saved.size(), 0);
    QVERIFY(!editor.saving());
    // The choice stays as it was, so the user can correct it and does not have to start again.
    QCOMPARE(editor.selectedRole(), QStringLiteral("admin"));
    // A refused save changed nothing on the server, so the list is not loaded again.
    QVERIFY(std::none_of(m_requests.cbegin(), m_requests.cend(),
                         [](const auto &request) { return request.first == QLatin1String("GET /admin/users"); }));
}

void TestUserManagement::temporaryPasswordDialog()
{
    signInAs(3);
    AdminEditUserScreenState editor;
    editor.setUser({ { "id", 1 }, { "name", "Maria" }, { "phone_number", "0812 0000 0001" }, { "role", "member" } });
    editor.setCurrentUserId(QStringLiteral("3"));
    editor.setViewerRole(QStringLiteral("admin"));
    QCOMPARE(editor.resetQuestion(),
             QStringLiteral("Password Maria akan diganti dengan password sementara (berlaku 24 jam) dan semua sesi "
                            "login-nya dikeluarkan. Saat login, Maria wajib membuat password baru."));

    // Starts before the password exists and lasts to the end, so the last check covers the reset,
    // the copying, the link and the closing.
    MessageLog log;
    auto resetting = editor.runReset();
    QCoro::waitFor(std::move(resetting));
    QVERIFY(editor.temporaryPasswordShown());
    const QString password = editor.temporaryPassword();
    QVERIFY(password.size() >= 8);
    // Read straight from the server's store: the duty to choose a new password is kept there and
    // not just announced in the dialog.
    QVERIFY(m_server->store().userById(1)->mustChangePassword);

    editor.copyTemporaryPassword();
    QCOMPARE(QGuiApplication::clipboard()->text(), password);
    QTRY_VERIFY(m_snackBars->seen.contains(QStringLiteral("Password disalin")));
    // Copying leaves the dialog open, so the password can still be sent afterwards.
    QVERIFY(editor.temporaryPasswordShown());

    // The field's current text counts, also unsaved.
    editor.setPhone(QStringLiteral("0812-3456-7890"));
    QVERIFY(editor.canSendByWhatsApp());
    editor.sendTemporaryPasswordByWhatsApp();
    QTRY_COMPARE(m_launched.size(), 1);
    // 0812-3456-7890 loses its dashes and gets 62 for the 0. In the message %3A is the colon and
    // %0A the line break. The password is put in as it is, which fits as long as none of its
    // characters needs percent-encoding.
    QCOMPARE(m_launched.first(),
             QStringLiteral("https://wa.me/6281234567890?text=Password%20sementara%20akun%20Orvelia%20Anda%3A%20") + password
                     + QStringLiteral("%0ABerlaku%2024%20jam.%20Setelah%20masuk%2C%20Anda%20akan%20diminta%20membuat%20"
                                      "password%20baru."));

    editor.setPhone(QString());
    QVERIFY(!editor.canSendByWhatsApp());
    editor.setPhone(QStringLiteral("0812345")); // 62812345: eight digits
    QVERIFY(editor.canSendByWhatsApp());

    // Closing also wipes the password from the state, so it cannot be read again later.
    editor.closeTemporaryPassword();
    QVERIFY(!editor.temporaryPasswordShown());
    QCOMPARE(editor.temporaryPassword(), QString());
    QVERIFY2(!log.all().contains(password), "the temporary password reached the log");
}

void TestUserManagement::resetRefusedShowsTheReason()
{
    signInAs(3); // an admin may not reset a developer, nor herself
    // One editor per target. Account 4 is a developer and 3 is the viewer herself, and each case
    // has its own reason.
    for (const int target : { 4, 3 }) {
        AdminEditUserScreenState editor;
        // With the role "member" and no current user id set, the editor sees no ground to refuse.
        // The request goes out and the server's own rules are what answers.
        editor.setUser({ { "id", target }, { "role", "member" } }); // what the list said, not what the server knows
        editor.setViewerRole(QStringLiteral("admin"));
        auto resetting = editor.runReset();
        QCoro::waitFor(std::move(resetting));
        QVERIFY(!editor.temporaryPasswordShown());
    }
    // The whole list is compared, so these two messages are the only ones, in the order of the
    // targets.
    QTRY_COMPARE(m_snackBars->seen,
                 QStringList({ "Hanya developer yang dapat mereset password admin atau developer.",
                               "Gunakan menu ganti password untuk akun Anda sendiri." }));
}

void TestUserManagement::neverSignedInListAndDeletion()
{
    signInAs(4); // developer
    NeverLoggedInScreenState page;
    page.componentComplete();
    QTRY_VERIFY(!page.loading() && !page.items().isEmpty());
    QCOMPARE(page.items().size(), 3);
    QCOMPARE(page.header(), QStringLiteral("3 akun. Akun tanpa grup & undangan dihapus otomatis setelah 7 hari."));
    // The list order comes from the demo data, where Debora with id 8 is second of three.
    const QVariantMap debora = page.items().at(1).toMap();
    QCOMPARE(debora.value("question").toString(),
             QStringLiteral("Debora Sitompul (6281200000008) akan dihapus permanen beserta undangan grupnya. Tindakan "
                            "ini tidak bisa dibatalkan."));
    QVERIFY(debora.value("details").toString().endsWith(QStringLiteral(" · Grup 0 · Undangan 0")));

    auto removing = page.runRemove(QStringLiteral("8"));
    QCoro::waitFor(std::move(removing));
    // Read without waiting: the row is gone by the time the coroutine ends.
    QCOMPARE(page.items().size(), 2);
    QVERIFY(page.header().startsWith(QStringLiteral("2 akun.")));
    QTRY_COMPARE(m_snackBars->seen.value(0), QStringLiteral("Akun Debora Sitompul dihapus."));

    // Removed meanwhile elsewhere: the refusal is shown, the list stays.
    auto again = page.runRemove(QStringLiteral("7"));
    // The account disappears from the store after the removal was started and before waitFor()
    // runs the event loop, so the request finds a server that no longer knows id 7.
    m_server->store().removeUser(7);
    QCoro::waitFor(std::move(again));
    QCOMPARE(page.items().size(), 2);
    // Index 1, because the message about Debora is already at 0.
    QTRY_COMPARE(m_snackBars->seen.value(1), QStringLiteral("Pengguna tidak ditemukan."));

    // An id that is not one path segment never reaches the request.
    const int before = int(m_requests.size());
    // Put into a path, ".." would step up one level and name another resource.
    auto odd = page.runRemove(QStringLiteral(".."));
    QCoro::waitFor(std::move(odd));
    // An equal count shows that the id was turned down before sending, not by the server.
    QCOMPARE(int(m_requests.size()), before);
}

QTEST_MAIN(TestUserManagement)
#include "tst_user_management.moc"
