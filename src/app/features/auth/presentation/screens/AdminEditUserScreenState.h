#pragma once

#include "core/network/JsonBody.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

class AdminUserManagementScreenState;

/// The editor of one account for admins and developers: name, WhatsApp
/// number, role and the blocked state with its reason; the password reset
/// to a temporary one, shown once; a WhatsApp chat for developers. Saving
/// goes through the user list, which sends the change and reloads.
///
/// The own account can be neither blocked nor reset here. A role the editor
/// does not know is shown as not chosen and cannot be saved until the admin
/// picks one.
class AdminEditUserScreenState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QVariantMap user READ user WRITE setUser NOTIFY userChanged)
    Q_PROPERTY(QString currentUserId READ currentUserId WRITE setCurrentUserId NOTIFY userChanged)
    /// The user list that sends the save.
    Q_PROPERTY(QObject *saver READ saver WRITE setSaver NOTIFY saverChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY formChanged)
    Q_PROPERTY(QString phone READ phone WRITE setPhone NOTIFY formChanged)
    Q_PROPERTY(QString reason READ reason WRITE setReason NOTIFY formChanged)
    /// A role of the list, or empty while the account's role is one the editor does not know.
    Q_PROPERTY(QString selectedRole READ selectedRole WRITE setSelectedRole NOTIFY formChanged)
    Q_PROPERTY(bool blocked READ blocked WRITE setBlocked NOTIFY formChanged)
    Q_PROPERTY(bool saving READ saving NOTIFY savingChanged)
    Q_PROPERTY(bool viewerIsDeveloper READ viewerIsDeveloper NOTIFY viewerChanged)
    Q_PROPERTY(bool editingSelf READ editingSelf NOTIFY userChanged)
    Q_PROPERTY(bool canResetPassword READ canResetPassword NOTIFY viewerChanged)
    Q_PROPERTY(QString receivedRoleText READ receivedRoleText NOTIFY userChanged)
    /// {"value", "text"} in the order of the drop-down.
    Q_PROPERTY(QVariantList roleOptions READ roleOptions NOTIFY userChanged)
    Q_PROPERTY(int selectedRoleIndex READ selectedRoleIndex NOTIFY formChanged)
    Q_PROPERTY(QString deviceEndpoint READ deviceEndpoint NOTIFY userChanged)
    Q_PROPERTY(QString deviceTitle READ deviceTitle NOTIFY userChanged)
    Q_PROPERTY(QString resetQuestion READ resetQuestion NOTIFY userChanged)
    /// The temporary password while its dialog is open; empty otherwise.
    Q_PROPERTY(QString temporaryPassword READ temporaryPassword NOTIFY temporaryPasswordChanged)
    Q_PROPERTY(bool temporaryPasswordShown READ temporaryPasswordShown NOTIFY temporaryPasswordChanged)
    Q_PROPERTY(bool canSendByWhatsApp READ canSendByWhatsApp NOTIFY formChanged)
public:
    static constexpr int minimumWhatsAppDigits = 8;
    static constexpr auto whatsAppWebHost = "wa.me";

    explicit AdminEditUserScreenState(QObject *parent = nullptr);

    QVariantMap user() const { return m_user; }
    void setUser(const QVariantMap &user);
    QString currentUserId() const { return m_currentUserId; }
    void setCurrentUserId(const QString &id);
    QObject *saver() const;
    void setSaver(QObject *saver);

    QString name() const { return m_name; }
    void setName(const QString &name);
    QString phone() const { return m_phone; }
    void setPhone(const QString &phone);
    QString reason() const { return m_reason; }
    void setReason(const QString &reason);
    QString selectedRole() const { return m_selectedRole; }
    void setSelectedRole(const QString &role);
    bool blocked() const { return m_blocked; }
    void setBlocked(bool blocked);
    bool saving() const { return m_saving; }
    bool viewerIsDeveloper() const { return m_viewerIsDeveloper; }
    void setViewerRole(const QString &role);

    QString userId() const;
    bool editingSelf() const;
    bool canResetPassword() const;
    QString receivedRole() const;
    QString receivedRoleText() const;
    QVariantList roleOptions() const;
    int selectedRoleIndex() const;
    QString deviceEndpoint() const;
    QString deviceTitle() const;
    QString resetQuestion() const;
    QString temporaryPassword() const { return m_temporaryPassword.value_or(QString()); }
    bool temporaryPasswordShown() const { return m_temporaryPassword.has_value(); }

    /// The WhatsApp field's text as digits with the 62 prefix.
    QString targetDigits() const;
    bool canSendByWhatsApp() const { return targetDigits().size() >= minimumWhatsAppDigits; }
    /// The message that hands the temporary password over.
    static QString temporaryPasswordMessage(const QString &password);
    /// WhatsApp's web link to `digits`, with `text` as the message when given.
    static QUrl whatsAppWebLink(const QString &digits, const QString &text = QString());

    /// The body a save sends, or nothing when the form cannot be saved (the
    /// reason is shown).
    std::optional<JsonBody> saveBody() const;

    /// "Simpan Perubahan".
    Q_INVOKABLE void save();
    /// "Reset Password", after the confirmation dialog said yes.
    Q_INVOKABLE void resetPassword();
    /// "Salin" in the temporary-password dialog.
    Q_INVOKABLE void copyTemporaryPassword();
    /// "Kirim via WhatsApp" in the temporary-password dialog.
    Q_INVOKABLE void sendTemporaryPasswordByWhatsApp();
    /// "Selesai": the password is forgotten.
    Q_INVOKABLE void closeTemporaryPassword();
    /// "Hubungi melalui WhatsApp".
    Q_INVOKABLE void openWhatsApp();

    QCoro::Task<> runSave();
    QCoro::Task<> runReset();
    QCoro::Task<> runOpenWhatsApp();

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void userChanged();
    void saverChanged();
    void formChanged();
    void savingChanged();
    void viewerChanged();
    void temporaryPasswordChanged();
    /// The save succeeded: the page closes.
    void saved();

private:
    QCoro::Task<> readViewerRole();
    static QCoro::Task<bool> launch(QUrl url);

    QVariantMap m_user;
    QString m_currentUserId;
    QPointer<AdminUserManagementScreenState> m_saver;
    QString m_name;
    QString m_phone;
    QString m_reason;
    QString m_selectedRole;
    bool m_blocked = false;
    bool m_saving = false;
    bool m_viewerIsDeveloper = false;
    std::optional<QString> m_temporaryPassword;
};
