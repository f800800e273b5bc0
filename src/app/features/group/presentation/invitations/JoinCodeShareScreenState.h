#pragma once

#include "core/utils/ScreenState.h"
#include "features/group/data/JoinCodeApi.h"
#include "features/group/data/JoinCodeRecords.h"

#include <QCoroTask>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

/// A group's current join code for people who may invite: loaded when the
/// screen opens, shown as a QR picture and as text, copied, shared as a
/// ready message, or replaced by a new code after a confirmation (which
/// makes the old code useless at once). A failed load or replacement leaves
/// only its message on the page.
class JoinCodeShareScreenState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString groupId READ groupId WRITE setGroupId NOTIFY groupChanged)
    Q_PROPERTY(QString groupName READ groupName WRITE setGroupName NOTIFY groupChanged)
    Q_PROPERTY(bool hasCode READ hasCode NOTIFY codeChanged)
    Q_PROPERTY(QString displayCode READ displayCode NOTIFY codeChanged)
    Q_PROPERTY(QString qrValue READ qrValue NOTIFY codeChanged)
    /// A single-use code that has been used up: faded, not shared.
    Q_PROPERTY(bool used READ used NOTIFY codeChanged)
    Q_PROPERTY(bool singleUse READ singleUse NOTIFY codeChanged)
    /// The line under the code: who may use it and how often it was used.
    Q_PROPERTY(QString usageNote READ usageNote NOTIFY codeChanged)
    /// The family the code is written in (Roboto Mono, registered on first use).
    Q_PROPERTY(QString codeFontFamily READ codeFontFamily CONSTANT)
public:
    static constexpr auto copiedNotice = "Kode disalin";

    explicit JoinCodeShareScreenState(QObject *parent = nullptr);

    QString groupId() const { return m_groupId; }
    void setGroupId(const QString &groupId);
    QString groupName() const { return m_groupName; }
    void setGroupName(const QString &groupName);

    bool hasCode() const { return m_info.has_value(); }
    QString displayCode() const { return m_info ? m_info->displayCode : QString(); }
    QString qrValue() const { return m_info ? m_info->qrValue : QString(); }
    bool used() const { return m_info && m_info->isUsedUp(); }
    bool singleUse() const { return m_info && m_info->singleUse; }
    QString usageNote() const;
    static QString codeFontFamily();

    /// The message "Bagikan" passes on.
    static QString shareText(const QString &groupName, const JoinCodeInfo &info);
    /// The note for `info`, as `usageNote` shows it.
    static QString usageNoteFor(const JoinCodeInfo &info);

    /// The copy button: the code to the clipboard, and a notice.
    Q_INVOKABLE void copyCode();
    /// "Bagikan": hands the message to the app's share dialog without
    /// waiting for it. Nothing for a used code or while none is loaded.
    Q_INVOKABLE void share();
    /// "Buat kode baru": asks first (`regenerationConfirmationRequested`).
    Q_INVOKABLE void requestRegeneration();
    /// The confirmation's "Buat kode baru".
    Q_INVOKABLE void confirmRegeneration();

    /// The replacement itself, awaitable (tests).
    QCoro::Task<> regenerate();

Q_SIGNALS:
    void groupChanged();
    void codeChanged();
    void regenerationConfirmationRequested();

protected:
    QCoro::Task<> load() override;

private:
    enum class Call { Current, Regenerate };
    /// Runs one of the two calls and keeps its code or its message.
    QCoro::Task<> fetch(Call call);
    void setInfo(std::optional<JoinCodeInfo> info);
    const JoinCodeApi &api();

    QString m_groupId;
    QString m_groupName;
    std::optional<JoinCodeInfo> m_info;
    std::optional<JoinCodeApi> m_api;
};
