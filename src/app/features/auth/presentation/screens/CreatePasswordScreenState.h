#pragma once

#include "core/utils/ScreenState.h"
#include "features/auth/data/WaVerifyApi.h"

#include <QCoroTask>
#include <QString>
#include <QtQml/qqmlregistration.h>

/// The password creation's state, the last step of a verification by
/// WhatsApp message: checks the new password and its confirmation,
/// completes the verification (which signs the user in) and opens the
/// dashboard in place of every earlier page. While the request runs the
/// page cannot be left.
class CreatePasswordScreenState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString phone READ phone WRITE setPhone NOTIFY inputChanged)
    Q_PROPERTY(QString purpose READ purposeValue WRITE setPurpose NOTIFY inputChanged)
    Q_PROPERTY(QString title READ title NOTIFY inputChanged)
    Q_PROPERTY(QString verifiedText READ verifiedText NOTIFY inputChanged)
    Q_PROPERTY(QString instruction READ instruction NOTIFY inputChanged)
    Q_PROPERTY(bool obscured READ obscured NOTIFY obscuredChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)
public:
    static constexpr int minimumLength = 6;
    static constexpr auto tooShortText = "Password minimal 6 karakter.";
    static constexpr auto mismatchText = "Konfirmasi password tidak sama.";

    explicit CreatePasswordScreenState(QObject *parent = nullptr);

    QString phone() const { return m_phone; }
    void setPhone(const QString &phone);
    WaVerifyPurpose purpose() const { return m_purpose; }
    QString purposeValue() const { return WaVerifyPurposeX::wireValue(m_purpose); }
    void setPurpose(const QString &purpose);
    bool isReset() const { return m_purpose == WaVerifyPurpose::ResetPassword; }

    QString title() const;
    QString verifiedText() const;
    QString instruction() const;
    bool obscured() const { return m_obscured; }
    bool busy() const { return m_busy; }
    QString error() const { return m_error; }

    Q_INVOKABLE void toggleObscured();
    /// "Simpan" and Enter in the confirmation field.
    Q_INVOKABLE void submit(const QString &password, const QString &confirmation);
    /// The back action; refused while the request runs.
    Q_INVOKABLE void back();

    /// The awaitable form of `submit`.
    QCoro::Task<> save(QString password, QString confirmation);

Q_SIGNALS:
    void inputChanged();
    void obscuredChanged();
    void busyChanged();
    void errorChanged();

private:
    void setBusy(bool busy);
    void setError(const QString &error);

    WaVerifyApi m_api;
    QString m_phone;
    WaVerifyPurpose m_purpose = WaVerifyPurpose::Register;
    bool m_obscured = true;
    bool m_busy = false;
    QString m_error;
};
