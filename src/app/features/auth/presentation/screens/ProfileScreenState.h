#pragma once

#include "core/network/ScreenHttpClient.h"
#include "core/utils/ScreenState.h"

#include <QUrl>
#include <QtQml/qqmlregistration.h>

/// The signed-in user's own page: picture, name and WhatsApp number, and
/// the roads to the password change and the account deletion.
///
/// Edits are judged against the loaded values: the name trimmed, the
/// number in its normalised form (0812… and 62812… are the same number). A
/// name change is saved here with the loaded number unchanged; a new number
/// is saved only through the verification page, which proves it first.
class ProfileScreenState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(QString shownName READ shownName NOTIFY profileChanged)
    Q_PROPERTY(QString shownPhone READ shownPhone NOTIFY profileChanged)
    Q_PROPERTY(QString picture READ picture NOTIFY profileChanged)
    Q_PROPERTY(bool hasPicture READ hasPicture NOTIFY profileChanged)
    Q_PROPERTY(QString initials READ initials NOTIFY profileChanged)
    Q_PROPERTY(QString loadedPhone READ loadedPhone NOTIFY profileChanged)
    Q_PROPERTY(QString nameText READ nameText WRITE setNameText NOTIFY nameTextChanged)
    Q_PROPERTY(QString phoneText READ phoneText WRITE setPhoneText NOTIFY phoneTextChanged)
    Q_PROPERTY(bool hasChanges READ hasChanges NOTIFY hasChangesChanged)
public:
    static constexpr auto defaultName = "Pengguna Talvero";
    static constexpr auto noPhone = "-";
    static constexpr auto confirmationWord = "HAPUS";
    static constexpr auto deletedNotice = "Akun Anda telah dihapus.";
    /// The picture sent is a copy at most this many pixels on its longer
    /// side, written as JPEG at this quality.
    static constexpr int pictureMaxSide = 1000;
    static constexpr int pictureQuality = 85;

    explicit ProfileScreenState(QObject *parent = nullptr);

    bool busy() const { return m_busy; }
    QString shownName() const { return m_shownName; }
    QString shownPhone() const { return m_shownPhone; }
    QString picture() const { return m_picture; }
    bool hasPicture() const { return !m_picture.isEmpty(); }
    QString initials() const { return initialsOf(m_shownName); }
    QString loadedName() const { return m_loadedName; }
    QString loadedPhone() const { return m_loadedPhone; }
    QString nameText() const { return m_nameText; }
    void setNameText(const QString &text);
    QString phoneText() const { return m_phoneText; }
    void setPhoneText(const QString &text);
    bool hasChanges() const;

    /// The avatar's letters: the first character of the first two words,
    /// upper case; "OVL" for an empty name.
    static QString initialsOf(const QString &name);
    /// Whether the edits differ from the loaded values.
    static bool differs(const QString &nameText, const QString &phoneText, const QString &loadedName,
                        const QString &loadedPhone);
    /// Two columns (the account left, devices and settings right) on a
    /// window wider than compact whose page body is at least 1000 wide.
    Q_INVOKABLE static bool usesTwoColumns(bool tablet, double bodyWidth) { return tablet && bodyWidth >= 1000; }
    /// The deletion dialog's word check: "HAPUS" in any case, blanks around it allowed.
    Q_INVOKABLE static bool confirmationWordOk(const QString &text);

    /// "Reset": the fields back to the loaded values.
    Q_INVOKABLE void resetEdits();
    /// "Simpan".
    Q_INVOKABLE void save();
    /// The picture picked from the gallery (a local file).
    Q_INVOKABLE void uploadPicture(const QUrl &file);
    /// "Hapus Foto Profil".
    Q_INVOKABLE void deletePicture();
    /// "Ubah Password".
    Q_INVOKABLE void openChangePassword();
    /// The deletion dialog closed with the password.
    Q_INVOKABLE void deleteAccount(const QString &password);

    QCoro::Task<> saveProfile();
    QCoro::Task<> saveNameOnly(QString name);
    QCoro::Task<> changePhone(QString name, QString phone);
    QCoro::Task<> changePicture(QString filePath);
    QCoro::Task<> removePicture();
    QCoro::Task<> changePassword();
    QCoro::Task<> removeAccount(QString password);

Q_SIGNALS:
    void busyChanged();
    void profileChanged();
    void nameTextChanged();
    void phoneTextChanged();
    void hasChangesChanged();

protected:
    QCoro::Task<> load() override;

private:
    void setBusy(bool busy);
    void updateHasChanges();

    QString m_shownName;
    QString m_shownPhone;
    QString m_picture;
    QString m_loadedName;
    QString m_loadedPhone;
    QString m_nameText;
    QString m_phoneText;
    bool m_busy = true;
    bool m_hasChanges = false;
};
