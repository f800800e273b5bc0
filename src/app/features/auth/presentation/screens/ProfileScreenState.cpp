/*
 * Loads the user's profile into the page, tracks edits against it and runs the page's actions as
 * coroutines. The plain methods that QML calls start a coroutine and drop its task; QCoro starts
 * it at once and lets it run on by itself. `m_busy` keeps a second action from starting during a
 * request, and load() clears it. After a successful change the page loads again, so its fields
 * come from the notifier or the token storage. Coroutines that touch the page after a wait hold it
 * in a QPointer, because it may be destroyed meanwhile.
 */
#include "ProfileScreenState.h"

#include "core/services/AppNavigator.h"
#include "core/services/SessionManager.h"
#include "core/utils/AppScope.h"
#include "core/utils/PhoneFormatter.h"
#include "core/widgets/AppSessionActions.h"
#include "core/widgets/ImagePicker.h"
#include "core/widgets/ScreenMessages.h"
#include "core/widgets/SnackBarHost.h"
#include "features/auth/data/AccountCall.h"
#include "features/auth/data/AuthApiException.h"
#include "features/auth/data/AuthRemoteDataSource.h"
#include "features/auth/data/AuthTokenStorage.h"
#include "features/auth/data/UserInfo.h"
#include "features/auth/presentation/providers/AuthNotifier.h"

#include <QDebug>
#include <QPointer>

namespace {

const QString kScreens = QStringLiteral("features/auth/presentation/screens/");

// Looked up anew at each use, so code that resumes after a wait works with the scope of that
// moment, or gets null when there is none.
AuthNotifier *authNotifier()
{
    AppScope *scope = AppScope::current();
    return scope ? scope->get<AuthNotifier>() : nullptr;
}

AppNavigator *navigator()
{
    AppScope *scope = AppScope::current();
    return scope ? scope->get<AppNavigator>() : nullptr;
}

} // namespace

ProfileScreenState::ProfileScreenState(QObject *parent)
    : ScreenState(parent)
{
}

void ProfileScreenState::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    Q_EMIT busyChanged();
}

void ProfileScreenState::setNameText(const QString &text)
{
    if (m_nameText == text)
        return;
    m_nameText = text;
    Q_EMIT nameTextChanged();
    // The flag is judged after the text is stored, since updateHasChanges() reads the members and
    // not the argument.
    updateHasChanges();
}

void ProfileScreenState::setPhoneText(const QString &text)
{
    if (m_phoneText == text)
        return;
    m_phoneText = text;
    Q_EMIT phoneTextChanged();
    updateHasChanges();
}

bool ProfileScreenState::hasChanges() const
{
    return m_hasChanges;
}

void ProfileScreenState::updateHasChanges()
{
    const bool changes = differs(m_nameText, m_phoneText, m_loadedName, m_loadedPhone);
    // The signal goes out only when the answer flips: with "Ani" loaded, typing "Anis" emits it,
    // going on to "Anisa" does not, and returning to "Ani" emits it again.
    if (changes == m_hasChanges)
        return;
    m_hasChanges = changes;
    Q_EMIT hasChangesChanged();
}

bool ProfileScreenState::differs(const QString &nameText, const QString &phoneText, const QString &loadedName,
                                 const QString &loadedPhone)
{
    // Only the typed values are normalised; the loaded ones are compared as they stand. With
    // "Budi" loaded, " Budi " is no change, while "budi" is one, as the comparison minds case.
    return nameText.trimmed() != loadedName || PhoneFormatter::format(phoneText) != loadedPhone;
}

QString ProfileScreenState::initialsOf(const QString &name)
{
    // Skipping empty parts means that each word has a first character for at(0) below, even with
    // double spaces: "budi  santoso putra" gives "BS", and "ani" gives "A".
    const QStringList words = name.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty())
        return QStringLiteral("OVL");
    QString initials;
    for (qsizetype i = 0; i < words.size() && i < 2; ++i)
        initials += words.at(i).at(0);
    return initials.toUpper();
}

bool ProfileScreenState::confirmationWordOk(const QString &text)
{
    return text.trimmed().toUpper() == QLatin1String(confirmationWord);
}

// Prefers the notifier's last verified user and reads the token storage only when there is none.
// The stored values have fallbacks: a missing name becomes `defaultName` and a missing number
// `noPhone`. Edits not yet saved are overwritten, because the fields take the loaded values.
QCoro::Task<> ProfileScreenState::load()
{
    QPointer<ProfileScreenState> self(this);
    QString name;
    QString phone;
    std::optional<QString> picture;
    AuthNotifier *auth = authNotifier();
    if (auth && auth->state().lastVerifyResult) {
        const VerifyOtpResult &user = *auth->state().lastVerifyResult;
        name = user.name;
        phone = user.phone;
        picture = user.profilePicture;
    } else {
        AuthTokenStorage storage;
        auto readingName = storage.getUserName();
        const std::optional<QString> storedName = co_await readingName;
        auto readingPhone = storage.getUserPhone();
        const std::optional<QString> storedPhone = co_await readingPhone;
        auto readingPicture = storage.getUserProfilePicture();
        picture = co_await readingPicture;
        // One check after the three reads is enough: until here the coroutine uses only its own
        // locals, and the members are first touched below.
        if (!self)
            co_return;
        name = storedName.value_or(QString::fromUtf8(defaultName));
        phone = storedPhone.value_or(QString::fromUtf8(noPhone));
    }
    // The members are set directly, and all of them before the first signal. Going through the
    // setters would judge the new name against a phone field that still holds the old number, and
    // `hasChanges` could flip for a moment.
    m_shownName = name;
    m_shownPhone = phone;
    m_picture = picture.value_or(QString());
    m_loadedName = name;
    m_loadedPhone = phone;
    m_nameText = name;
    m_phoneText = phone;
    Q_EMIT profileChanged();
    Q_EMIT nameTextChanged();
    Q_EMIT phoneTextChanged();
    updateHasChanges();
    // `m_busy` starts out true, so this is what opens the page for actions after the first load.
    setBusy(false);
}

void ProfileScreenState::resetEdits()
{
    setNameText(m_loadedName);
    setPhoneText(m_loadedPhone);
}

void ProfileScreenState::save()
{
    saveProfile();
}

// Validates the edits, then picks one of two ways. A number that differs from the loaded one goes
// to the verification page together with the name, so both edits travel at once; otherwise only
// the name is sent from here.
QCoro::Task<> ProfileScreenState::saveProfile()
{
    if (m_busy)
        co_return;
    const QString name = m_nameText.trimmed();
    const QString phone = PhoneFormatter::format(m_phoneText);
    if (name.isEmpty()) {
        ScreenMessages::error(QStringLiteral("Nama lengkap tidak boleh kosong."));
        co_return;
    }
    if (phone.isEmpty()) {
        ScreenMessages::error(QStringLiteral("Nomor WhatsApp tidak boleh kosong."));
        co_return;
    }
    if (phone != m_loadedPhone) {
        auto changing = changePhone(name, phone);
        co_await changing;
        co_return;
    }
    auto saving = saveNameOnly(name);
    co_await saving;
}

// Sends nothing itself: the name and number are handed to the verification page, and only a true
// result makes this page load again. A page closed without a result gives an invalid QVariant,
// which reads as false, and the edits stay in the fields.
QCoro::Task<> ProfileScreenState::changePhone(QString name, QString phone)
{
    QPointer<ProfileScreenState> self(this);
    const QUrl page = AppNavigator::pageUrl(kScreens + QStringLiteral("VerificationOtpFlowScreen.qml"));
    const QVariantMap properties { { QStringLiteral("phone"), phone },
                                   { QStringLiteral("name"), name },
                                   { QStringLiteral("purpose"), QStringLiteral("phoneUpdate") } };
    auto opening = navigator()->pushForResult(page, properties);
    const QVariant result = co_await opening;
    if (!self || !result.toBool())
        co_return;
    reload();
}

QCoro::Task<> ProfileScreenState::saveNameOnly(QString name)
{
    QPointer<ProfileScreenState> self(this);
    setBusy(true);
    HttpRequest request;
    request.method = "PUT";
    request.path = QStringLiteral("/user/profile");
    request.json = JsonBody { { QStringLiteral("name"), name }, { QStringLiteral("phone_number"), m_loadedPhone } };
    const ScreenHttpClient client;
    auto sending = AccountCall::send(client, std::move(request));
    const HttpResult result = co_await sending;
    if (!self)
        co_return;

    // An undefined value stands in when there is no reply. A missing "data" or "user" also ends up
    // as no object, because Qt's JSON lookups give empty values instead of failing, so the one
    // isObject() test below covers them all.
    const QJsonValue user = result.isReply()
            ? result.reply().object().value(QLatin1String("data")).toObject().value(QLatin1String("user"))
            : QJsonValue();
    // The error case must come first, since the branches after it read reply().
    if (result.isError()) {
        ScreenMessages::error(AccountCall::networkFailure(result.error()));
    } else if (result.reply().status != 200) {
        ScreenMessages::error(AccountCall::messageOr(result.reply(), QStringLiteral("Gagal memperbarui profil.")));
    } else if (!user.isObject()) {
        ScreenMessages::error(QStringLiteral("Kesalahan jaringan: Respons server tidak valid."));
    } else {
        const UserInfo saved = UserInfo::fromJson(user.toObject());
        AuthTokenStorage storage;
        // Storage and notifier are both updated before load(), which reads one or the other; with
        // an old notifier value the page would show the former name again. Both updates come
        // before the check of `self`, so the saved name reaches the app even when the page has
        // closed.
        auto storing = storage.saveUser(saved.name, saved.phone, saved.profilePicture, saved.role);
        co_await storing;
        if (AuthNotifier *auth = authNotifier())
            auth->updateUserInfo(saved.name, saved.phone, saved.profilePicture);
        if (!self)
            co_return;
        auto loading = load();
        co_await loading;
        if (!self)
            co_return;
        ScreenMessages::success(QStringLiteral("Profil berhasil diperbarui."));
    }
    // Needed for the failed branches; after a successful load() the flag is already off and this
    // does nothing.
    setBusy(false);
}

void ProfileScreenState::uploadPicture(const QUrl &file)
{
    // A URL that is no local file is ignored without a message.
    if (file.isLocalFile())
        changePicture(file.toLocalFile());
}

QCoro::Task<> ProfileScreenState::changePicture(QString filePath)
{
    AuthNotifier *auth = authNotifier();
    if (m_busy || !auth)
        co_return;
    // What is sent is a scaled copy read from the picture; a file that is
    // no picture is refused here, before anything is sent.
    const QString prepared
            = ImagePicker::prepareFile(filePath, pictureMaxSide, pictureQuality, ImagePicker::cacheFolder(), pictureMaxSide);
    if (prepared.isEmpty()) {
        ScreenMessages::error(QString::fromUtf8(ImagePicker::notPictureText));
        co_return;
    }
    QPointer<ProfileScreenState> self(this);
    // Set only after the file has been accepted, so the early return above leaves nothing to undo.
    setBusy(true);
    auto uploading = auth->uploadProfilePicture(prepared);
    const bool uploaded = co_await uploading;
    if (!self)
        co_return;
    if (uploaded) {
        auto loading = load();
        co_await loading;
        if (!self)
            co_return;
        ScreenMessages::success(QStringLiteral("Foto profil berhasil diperbarui."));
    } else {
        // The notifier is looked up again because the scope may have changed during the upload.
        // Its own error text wins over the general one.
        const QString error = authNotifier() ? authNotifier()->errorText() : QString();
        ScreenMessages::error(error.isEmpty() ? QStringLiteral("Gagal mengunggah foto profil.") : error);
    }
    setBusy(false);
}

void ProfileScreenState::deletePicture()
{
    removePicture();
}

// Follows the same course as changePicture(), without a file to prepare. After success load()
// takes over the picture afresh, and a missing one becomes an empty string, which turns
// `hasPicture` false.
QCoro::Task<> ProfileScreenState::removePicture()
{
    AuthNotifier *auth = authNotifier();
    if (m_busy || !auth)
        co_return;
    QPointer<ProfileScreenState> self(this);
    setBusy(true);
    auto deleting = auth->deleteProfilePicture();
    const bool deleted = co_await deleting;
    if (!self)
        co_return;
    if (deleted) {
        auto loading = load();
        co_await loading;
        if (!self)
            co_return;
        ScreenMessages::success(QStringLiteral("Foto profil berhasil dihapus."));
    } else {
        const QString error = authNotifier() ? authNotifier()->errorText() : QString();
        ScreenMessages::error(error.isEmpty() ? QStringLiteral("Gagal menghapus foto profil.") : error);
    }
    setBusy(false);
}

void ProfileScreenState::openChangePassword()
{
    changePassword();
}

QCoro::Task<> ProfileScreenState::changePassword()
{
    if (m_busy)
        co_return;
    QPointer<ProfileScreenState> self(this);
    const QUrl page = AppNavigator::pageUrl(kScreens + QStringLiteral("ChangePasswordScreen.qml"));
    // The loaded number is passed on, not the text in the field, which may hold an unsaved edit.
    const QVariantMap properties { { QStringLiteral("phone"), m_loadedPhone } };
    auto opening = navigator()->pushForResult(page, properties);
    const QVariant result = co_await opening;
    if (self && result.toBool())
        reload();
}

void ProfileScreenState::deleteAccount(const QString &password)
{
    removeAccount(password);
}

// Takes the password by value, so the coroutine owns a copy that outlives the caller's reference
// across the waits. The order matters: the token is read first because the request needs it, and
// the device session ends only after the deletion request.
QCoro::Task<> ProfileScreenState::removeAccount(QString password)
{
    if (m_busy)
        co_return;
    QPointer<ProfileScreenState> self(this);
    setBusy(true);

    AuthTokenStorage storage;
    auto reading = storage.getToken();
    const std::optional<QString> token = co_await reading;
    if (!token || token->isEmpty()) {
        // Nothing was deleted: the user must not be told otherwise.
        if (self) {
            setBusy(false);
            ScreenMessages::error(QStringLiteral("Sesi tidak ditemukan, akun tidak dihapus. Silakan masuk kembali."));
        }
        co_return;
    }

    QString failure;
    try {
        const AuthRemoteDataSource remote;
        auto deleting = remote.deleteAccount(*token, password);
        co_await deleting;
    } catch (const AuthApiException &error) {
        failure = error.message();
    } catch (...) {
        failure = QStringLiteral("Gagal menghapus akun.");
    }
    if (!failure.isEmpty()) {
        if (self) {
            setBusy(false);
            ScreenMessages::error(failure);
        }
        co_return;
    }

    // The account is gone: the session ends on this device whether or not
    // the page is still shown.
    auto ending = AppSessionActions::endDeviceSession();
    co_await ending;
    // From here on only app-wide objects are used, never `self`, so the notice and the login page
    // appear even if this page was closed during the request.
    AppScope *scope = AppScope::current();
    if (!scope)
        co_return;
    SnackBarHost *snackBars = scope->get<SnackBarHost>();
    if (snackBars->hasCurrentState()) {
        SnackBarHost::Message notice;
        notice.text = QString::fromUtf8(deletedNotice);
        notice.durationMs = 4000;
        snackBars->show(notice);
    }
    AppNavigator *pages = scope->get<AppNavigator>();
    if (pages->hasCurrentState())
        pages->replaceAll(SessionManager::loginPageUrl());
}
