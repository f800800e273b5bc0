#pragma once

#include "GroupMemberActions.h"

#include "core/network/HttpClient.h"
#include "core/network/JsonBody.h"
#include "core/utils/ScreenState.h"
#include "features/group/data/GroupMemberItem.h"

#include <QCoroTask>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

/// What the signed-in user may do with a group's settings, worked out from
/// the group record (none before the first successful load), whether the
/// screen is a read-only preview, the chosen start date and today's date.
struct GroupSettingsPermissions
{
    bool editName = false;
    /// Description, member limit, join window and "Simpan".
    bool editSettings = false;
    bool editStartDate = false;
    bool changeInvitePolicy = false;
    bool invite = false;
    bool leave = false;

    static GroupSettingsPermissions evaluate(const std::optional<QJsonObject> &record, bool previewOnly,
                                             const std::optional<QDate> &chosenStart, const QDate &today);
};

/// The days the start-date picker offers, the same as for a new group,
/// and the day it opens on: the chosen start date, or the first
/// selectable day when none is chosen or the chosen one lies before it.
struct GroupStartDateRange
{
    QDate first;
    QDate last;
    QDate shown;

    static GroupStartDateRange evaluate(const QDateTime &now, int minDays, const std::optional<QDate> &chosen);
};

/// The checked request of "Simpan": the body of the update, or the text
/// that stops the save before anything is sent.
struct GroupSettingsUpdate
{
    static constexpr auto startMissingText = "Tanggal mulai wajib diisi.";
    static constexpr auto maxMemberText = "Maksimal anggota harus berupa angka minimal 1.";
    static constexpr auto joinWindowText = "Jumlah hari harus berupa angka 0 atau lebih.";

    /// Empty when the fields may be sent.
    QString refusal;
    JsonBody body;

    static GroupSettingsUpdate check(const QString &name, const QString &description,
                                     const std::optional<QDate> &start, const QString &maxMember,
                                     const QString &joinWindow);
};

/// What the signed-in user may do with one person of the group.
struct GroupMemberPermissions
{
    bool changeRole = false;
    bool moderate = false; // remove or block
    bool unblock = false;

    static GroupMemberPermissions evaluate(const std::optional<QJsonObject> &record, const QJsonObject &person,
                                           bool previewOnly);
};

/// The state of a group's settings page: the group record from
/// GET "/groups/<id>", its people split into active members, pending
/// invitees, members who left or were removed and blocked people, the
/// settings' field texts, what the user may change, which sections are
/// open, and the frame around them (own app bar with the day label, or
/// embedded in the group's detail screen).
///
/// The same page previews a group that the user may join (`previewOnly`):
/// then nothing can be changed.
class GroupSettingsScreenState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString groupId READ groupId WRITE setGroupId NOTIFY configChanged)
    Q_PROPERTY(bool previewOnly READ previewOnly WRITE setPreviewOnly NOTIFY configChanged)
    Q_PROPERTY(bool standalone READ standalone WRITE setStandalone NOTIFY configChanged)
    /// The code the group is previewed through; empty for none.
    Q_PROPERTY(QString joinCode READ joinCode WRITE setJoinCode NOTIFY configChanged)
    /// The host reacts to the user leaving the group; without one the app
    /// returns to its first page.
    Q_PROPERTY(bool hasLeftHandler READ hasLeftHandler WRITE setHasLeftHandler NOTIFY configChanged)

    Q_PROPERTY(bool hasRecord READ hasRecord NOTIFY recordChanged)
    Q_PROPERTY(QString title READ title NOTIFY recordChanged)
    Q_PROPERTY(QString dayLabel READ dayLabel NOTIFY recordChanged)
    Q_PROPERTY(bool readOnly READ readOnly NOTIFY recordChanged)
    Q_PROPERTY(QString readOnlyNotice READ readOnlyNotice NOTIFY recordChanged)
    Q_PROPERTY(QString invitePolicy READ invitePolicy NOTIFY recordChanged)

    Q_PROPERTY(QString nameText READ nameText WRITE setNameText NOTIFY fieldsChanged)
    Q_PROPERTY(QString descriptionText READ descriptionText WRITE setDescriptionText NOTIFY fieldsChanged)
    Q_PROPERTY(QString maxMemberText READ maxMemberText WRITE setMaxMemberText NOTIFY fieldsChanged)
    Q_PROPERTY(QString joinWindowText READ joinWindowText WRITE setJoinWindowText NOTIFY fieldsChanged)
    /// The chosen start date as "yyyy-MM-dd"; empty for none.
    Q_PROPERTY(QString startDate READ startDate NOTIFY fieldsChanged)

    Q_PROPERTY(bool canEditName READ canEditName NOTIFY permissionsChanged)
    Q_PROPERTY(bool canEditSettings READ canEditSettings NOTIFY permissionsChanged)
    Q_PROPERTY(bool canEditStartDate READ canEditStartDate NOTIFY permissionsChanged)
    Q_PROPERTY(bool canChangeInvitePolicy READ canChangeInvitePolicy NOTIFY permissionsChanged)
    Q_PROPERTY(bool canInvite READ canInvite NOTIFY permissionsChanged)
    Q_PROPERTY(bool canLeave READ canLeave NOTIFY permissionsChanged)

    /// Rows of the four lists (see `row`).
    Q_PROPERTY(QVariantList activeMembers READ activeMembers NOTIFY recordChanged)
    Q_PROPERTY(QVariantList pendingMembers READ pendingMembers NOTIFY recordChanged)
    Q_PROPERTY(QVariantList exitedMembers READ exitedMembers NOTIFY recordChanged)
    Q_PROPERTY(QVariantList blockedMembers READ blockedMembers NOTIFY recordChanged)
    Q_PROPERTY(QString activeTitle READ activeTitle NOTIFY recordChanged)
    Q_PROPERTY(QString exitedTitle READ exitedTitle NOTIFY recordChanged)
    Q_PROPERTY(QString blockedTitle READ blockedTitle NOTIFY recordChanged)
    Q_PROPERTY(QString pendingTitle READ pendingTitle NOTIFY recordChanged)

    /// Section key -> open; keys not listed are closed.
    Q_PROPERTY(QVariantMap expandedSections READ expandedSections NOTIFY expandedSectionsChanged)
    /// The width the page gets; from 1000 on the settings and the people
    /// stand in two columns, below that in one list.
    Q_PROPERTY(qreal layoutWidth READ layoutWidth WRITE setLayoutWidth NOTIFY layoutChanged)
    Q_PROPERTY(bool twoColumns READ twoColumns NOTIFY layoutChanged)
    Q_PROPERTY(qreal contentMaxWidth READ contentMaxWidth NOTIFY layoutChanged)
    /// What a tap on a person offers, and the member changes; the page
    /// reloads after each one the service accepted.
    Q_PROPERTY(GroupMemberActions *memberActions READ memberActions CONSTANT)

    /// "Simpan" is on its way.
    Q_PROPERTY(bool saving READ saving NOTIFY busyChanged)
    /// The user confirmed leaving; stays set after a successful leave.
    Q_PROPERTY(bool leaving READ leaving NOTIFY busyChanged)
    /// A change of the invite policy is on its way.
    Q_PROPERTY(bool changingPolicy READ changingPolicy NOTIFY busyChanged)
public:
    static constexpr auto loadFailureText = "Gagal memuat pengaturan grup.";
    static constexpr qreal twoColumnWidth = 1000;
    static constexpr auto savedText = "Data grup berhasil diperbarui!";
    static constexpr auto saveFailureText = "Gagal memperbarui grup.";
    static constexpr auto policyFailureText = "Gagal menyimpan pengaturan.";
    static constexpr auto leftText = "Anda telah keluar dari grup.";
    static constexpr auto leaveFailureText = "Gagal keluar dari grup.";
    static constexpr auto leaveOfflineText = "Gagal keluar dari grup. Periksa koneksi Anda.";

    explicit GroupSettingsScreenState(QObject *parent = nullptr);

    QString groupId() const { return m_groupId; }
    void setGroupId(const QString &groupId);
    bool previewOnly() const { return m_previewOnly; }
    void setPreviewOnly(bool previewOnly);
    bool standalone() const { return m_standalone; }
    void setStandalone(bool standalone);
    QString joinCode() const { return m_joinCode; }
    void setJoinCode(const QString &joinCode);
    bool hasLeftHandler() const { return m_hasLeftHandler; }
    void setHasLeftHandler(bool hasLeftHandler);

    bool hasRecord() const { return m_record.has_value(); }
    const std::optional<QJsonObject> &record() const { return m_record; }
    QString title() const;
    QString dayLabel() const;
    bool readOnly() const;
    QString readOnlyNotice() const;
    QString invitePolicy() const;

    QString nameText() const { return m_nameText; }
    void setNameText(const QString &text);
    QString descriptionText() const { return m_descriptionText; }
    void setDescriptionText(const QString &text);
    QString maxMemberText() const { return m_maxMemberText; }
    void setMaxMemberText(const QString &text);
    QString joinWindowText() const { return m_joinWindowText; }
    void setJoinWindowText(const QString &text);
    QString startDate() const;
    std::optional<QDate> chosenStartDate() const { return m_startDate; }

    GroupSettingsPermissions permissions() const;
    bool canEditName() const { return permissions().editName; }
    bool canEditSettings() const { return permissions().editSettings; }
    bool canEditStartDate() const { return permissions().editStartDate; }
    bool canChangeInvitePolicy() const { return permissions().changeInvitePolicy; }
    bool canInvite() const { return permissions().invite; }
    bool canLeave() const { return permissions().leave; }

    const GroupMemberItem::Split &people() const { return m_people; }
    QVariantList activeMembers() const;
    QVariantList pendingMembers() const;
    QVariantList exitedMembers() const;
    QVariantList blockedMembers() const;
    QString activeTitle() const;
    QString exitedTitle() const;
    QString blockedTitle() const;
    QString pendingTitle() const;

    QVariantMap expandedSections() const;
    Q_INVOKABLE bool isExpanded(const QString &key) const;
    /// Opens a closed section and closes an open one.
    Q_INVOKABLE void toggleSection(const QString &key);

    qreal layoutWidth() const { return m_layoutWidth; }
    void setLayoutWidth(qreal width);
    bool twoColumns() const { return isTwoColumnWidth(m_layoutWidth); }
    qreal contentMaxWidth() const { return twoColumns() ? 1080 : 760; }
    static bool isTwoColumnWidth(qreal width) { return width >= twoColumnWidth; }

    bool saving() const { return m_saving; }
    bool leaving() const { return m_leaving; }
    bool changingPolicy() const { return m_changingPolicy; }

    /// The user picked a start date ("yyyy-MM-dd") in the picker; kept
    /// until "Simpan" sends it. Ignored while the start date may not change.
    Q_INVOKABLE void pickStartDate(const QString &isoDate);
    /// Works out the picker's range from the service's minimum lead time
    /// and asks the page to show it (`startDatePickerRequested`).
    Q_INVOKABLE void openStartDatePicker();
    /// "Simpan": checks the fields and sends the update; reloads after success.
    Q_INVOKABLE void saveSettings();
    /// The user picked an invite policy ("moderators" or "members"); the
    /// one already in force sends nothing.
    Q_INVOKABLE void updateInvitePolicy(const QString &policy);
    /// The user confirmed leaving the group.
    Q_INVOKABLE void leaveGroup();
    /// Shows a person's picture full size; only pictures from the network.
    Q_INVOKABLE void openPicture(const QString &url);
    /// "QR & Kode Gabung": the group's join code to show and share; the
    /// group is not reloaded afterwards.
    Q_INVOKABLE void openJoinCodeShare();

    /// Loads the group again; the page shows its spinner until the reply
    /// has been handled.
    Q_INVOKABLE void loadGroupSettings();
    /// The user has left the group: the host takes over when it said it
    /// would (`leftGroup`), otherwise the app returns to its first page.
    Q_INVOKABLE void finishLeaving();

    GroupMemberActions *memberActions() const { return m_memberActions; }

    void componentComplete() override;

Q_SIGNALS:
    void configChanged();
    void recordChanged();
    void fieldsChanged();
    void permissionsChanged();
    void expandedSectionsChanged();
    void layoutChanged();
    /// The host's turn after the user left the group.
    void leftGroup();
    void busyChanged();
    /// The page shows the start-date picker with these "yyyy-MM-dd" days.
    void startDatePickerRequested(const QString &first, const QString &last, const QString &shown);

private:
    QCoro::Task<> fetchGroup();
    QCoro::Task<> askStartDate();
    QCoro::Task<> sendSettings();
    QCoro::Task<> sendInvitePolicy(QString policy);
    QCoro::Task<> sendLeave();
    /// "/groups/<id><suffix>"; nothing when the id cannot be one path segment.
    std::optional<QString> groupPath(const QString &suffix) const;
    void setSaving(bool saving);
    void setLeaving(bool leaving);
    void setChangingPolicy(bool changing);
    QVariantList rows(const QList<QJsonObject> &people, bool creatorMarks, bool pending) const;

    QString m_groupId;
    bool m_previewOnly = false;
    bool m_standalone = false;
    QString m_joinCode;
    bool m_hasLeftHandler = false;

    std::optional<QJsonObject> m_record;
    GroupMemberItem::Split m_people;
    QString m_nameText;
    QString m_descriptionText;
    QString m_maxMemberText;
    QString m_joinWindowText;
    std::optional<QDate> m_startDate;
    QHash<QString, bool> m_expanded;
    qreal m_layoutWidth = 0;
    bool m_saving = false;
    bool m_leaving = false;
    bool m_changingPolicy = false;
    HttpClient m_client;
    GroupMemberActions *m_memberActions = nullptr;
};
