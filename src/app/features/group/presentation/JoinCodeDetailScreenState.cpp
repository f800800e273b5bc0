/*
 * Loads the preview of one join code and carries out the member's answer to it. load() fills
 * m_preview, and the getters and permission checks derive from that one optional, so until a load
 * succeeds the texts are blank (the inviter reads "-") and no group can be viewed, opened or
 * joined. Both network coroutines hold a QPointer to the object across their wait and ask shown()
 * before they touch state or navigate. While a join is in flight, m_accepting blocks the other
 * actions.
 */
#include "JoinCodeDetailScreenState.h"

#include "core/network/ApiClientProvider.h"
#include "core/services/AppNavigator.h"
#include "core/utils/AppScope.h"
#include "core/widgets/ScreenMessages.h"
#include "features/group/data/JoinCodeApi.h"
#include "features/group/data/JoinCodeException.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QVariantMap>

namespace {

Q_LOGGING_CATEGORY(lcJoinCode, "orvelia.joincode", QtInfoMsg)

const auto kGroupDetailPage = "features/group/presentation/GroupDetailScreen.qml";
const auto kGroupSettingsPage = "features/group/presentation/screens/GroupSettingsScreen.qml";

// Null when there is no scope, no navigator in it, or a navigator without a current state, so
// callers have a single pointer to test before they navigate.
AppNavigator *navigator()
{
    AppScope *scope = AppScope::current();
    AppNavigator *pages = scope ? scope->get<AppNavigator>() : nullptr;
    return pages && pages->hasCurrentState() ? pages : nullptr;
}

} // namespace

JoinCodeDetailScreenState::JoinCodeDetailScreenState(QObject *parent)
    : ScreenState(parent)
{
}

void JoinCodeDetailScreenState::setCode(const QString &code)
{
    if (code == m_code)
        return;
    m_code = code;
    Q_EMIT codeChanged();
}

QString JoinCodeDetailScreenState::inviterName() const
{
    if (!m_preview || !m_preview->inviterName)
        return QStringLiteral("-");
    return *m_preview->inviterName;
}

QString JoinCodeDetailScreenState::groupName() const
{
    return m_preview ? m_preview->groupName : QString();
}

QString JoinCodeDetailScreenState::description() const
{
    if (!m_preview || !m_preview->description || m_preview->description->trimmed().isEmpty())
        return {};
    return *m_preview->description;
}

QString JoinCodeDetailScreenState::statusNotice() const
{
    if (!m_preview || m_preview->isValid())
        return {};
    // The service's own message wins, even an empty one; the fixed text stands in only when no
    // message was sent.
    return m_preview->statusMessage.value_or(QString::fromUtf8(unusableCodeText));
}

bool JoinCodeDetailScreenState::canViewGroup() const
{
    // A "closed" code passes here even when isValid() is false: its group can be looked at while
    // canAnswer() still refuses to join.
    return m_preview && (m_preview->isValid() || m_preview->status == QLatin1String("closed"));
}

bool JoinCodeDetailScreenState::canOpenGroup() const
{
    return m_preview && m_preview->status == QLatin1String("already_member");
}

bool JoinCodeDetailScreenState::canAnswer() const
{
    return m_preview && m_preview->isValid();
}

void JoinCodeDetailScreenState::setAccepting(bool accepting)
{
    if (accepting == m_accepting)
        return;
    m_accepting = accepting;
    Q_EMIT acceptingChanged();
}

// The page is found as this object's parent, so the state must be parented to its page for the
// stack test to work.
bool JoinCodeDetailScreenState::shown() const
{
    if (m_closed)
        return false;
    AppNavigator *pages = navigator();
    // Without a navigator (a page shown on its own) only `close` ends it.
    return !pages || pages->isOnStack(parent());
}

void JoinCodeDetailScreenState::close()
{
    m_closed = true;
}

QCoro::Task<> JoinCodeDetailScreenState::load()
{
    // Turns null if the object is destroyed during the wait; no member may be used after co_await
    // before this is tested.
    QPointer<JoinCodeDetailScreenState> self(this);
    const JoinCodeApi api(ApiClientProvider::shared());
    // Kept outside the try block so that the one check after it covers a failure as well as a
    // loaded preview.
    std::optional<QString> failure;
    std::optional<JoinCodePreview> preview;
    try {
        auto previewing = api.preview(m_code);
        preview = co_await previewing;
    } catch (const JoinCodeException &error) {
        failure = error.message();
    }
    if (!self || !self->shown())
        co_return;
    if (failure) {
        setErrorMessage(*failure);
        co_return;
    }
    m_preview = std::move(preview);
    Q_EMIT previewChanged();
    qCInfo(lcJoinCode) << "[JoinCode] preview shown";
}

void JoinCodeDetailScreenState::viewGroup()
{
    // canViewGroup() is true only with a loaded preview, which the dereferences of m_preview below
    // rely on.
    if (!canViewGroup() || m_accepting)
        return;
    AppNavigator *pages = navigator();
    if (!pages)
        return;
    QVariantMap properties;
    properties.insert(QStringLiteral("groupId"), m_preview->groupId);
    properties.insert(QStringLiteral("previewOnly"), true);
    properties.insert(QStringLiteral("standalone"), true);
    properties.insert(QStringLiteral("joinCode"), m_preview->code);
    // Pushed, not replaced: the preview stays underneath and can still be answered after going
    // back.
    pages->push(AppNavigator::pageUrl(QLatin1String(kGroupSettingsPage)), properties);
}

void JoinCodeDetailScreenState::openGroup()
{
    if (!canOpenGroup() || m_accepting)
        return;
    showGroup(m_preview->groupId);
}

void JoinCodeDetailScreenState::decline()
{
    if (m_accepting)
        return;
    if (AppNavigator *pages = navigator())
        pages->pop();
}

void JoinCodeDetailScreenState::showGroup(const QString &groupId)
{
    AppNavigator *pages = navigator();
    if (!pages)
        return;
    // Nothing to open: the preview closes instead.
    if (groupId.isEmpty()) {
        pages->pop();
        return;
    }
    QVariantMap properties;
    properties.insert(QStringLiteral("groupId"), groupId);
    // The group takes the preview's place, so going back from it does not lead to the answered
    // code.
    pages->replace(AppNavigator::pageUrl(QLatin1String(kGroupDetailPage)), properties);
}

void JoinCodeDetailScreenState::acceptCode()
{
    // The returned task is dropped; a QCoro task starts when called and runs on without its
    // handle.
    accept();
}

QCoro::Task<> JoinCodeDetailScreenState::accept()
{
    // accepting is set before the first wait below, so a second tap during the request ends here.
    if (!canAnswer() || m_accepting || !shown())
        co_return;
    QPointer<JoinCodeDetailScreenState> self(this);
    setAccepting(true);
    const JoinCodeApi api(ApiClientProvider::shared());
    std::optional<QString> failure;
    QString joined;
    try {
        auto accepting = api.accept(m_code);
        joined = co_await accepting;
    } catch (const JoinCodeException &error) {
        failure = error.message();
    }
    if (!self || !self->shown())
        co_return;
    setAccepting(false);
    if (failure) {
        ScreenMessages::error(*failure);
        co_return;
    }
    ScreenMessages::success(QString::fromUtf8(joinedText));
    // A reply that names no group: the group the preview showed.
    showGroup(joined.isEmpty() ? m_preview->groupId : joined);
}
