#pragma once

#include "core/utils/ScreenState.h"
#include "features/group/data/JoinCodeRecords.h"

#include <QCoroTask>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

/// The preview of a join code: who invites, to which group, and whether the
/// code can be used; "Terima" joins the group, which then takes the
/// preview's place. The preview loads once, when the screen opens; a
/// failure shows its message instead, with no retry.
///
/// Replies that arrive after the screen was closed are dropped: no notice,
/// no navigation. The screen counts as closed as soon as its page (which
/// holds the state) has left the navigator's stack, which is well before the
/// page is destroyed, or once the page said so (`close`).
class JoinCodeDetailScreenState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString code READ code WRITE setCode NOTIFY codeChanged)
    /// A preview is loaded (the body shows it).
    Q_PROPERTY(bool hasPreview READ hasPreview NOTIFY previewChanged)
    Q_PROPERTY(QString inviterName READ inviterName NOTIFY previewChanged)
    Q_PROPERTY(QString groupName READ groupName NOTIFY previewChanged)
    /// The group's description; empty when it holds nothing but white space.
    Q_PROPERTY(QString description READ description NOTIFY previewChanged)
    /// The notice of a code that cannot be used as it is; empty for a valid code.
    Q_PROPERTY(QString statusNotice READ statusNotice NOTIFY previewChanged)
    Q_PROPERTY(bool canViewGroup READ canViewGroup NOTIFY previewChanged)
    Q_PROPERTY(bool canOpenGroup READ canOpenGroup NOTIFY previewChanged)
    Q_PROPERTY(bool canAnswer READ canAnswer NOTIFY previewChanged)
    Q_PROPERTY(bool accepting READ accepting NOTIFY acceptingChanged)
public:
    static constexpr auto joinedText = "Berhasil bergabung dengan grup OVL!";
    static constexpr auto unusableCodeText = "Kode ini tidak bisa digunakan.";

    explicit JoinCodeDetailScreenState(QObject *parent = nullptr);

    QString code() const { return m_code; }
    void setCode(const QString &code);

    bool hasPreview() const { return m_preview.has_value(); }
    QString inviterName() const;
    QString groupName() const;
    QString description() const;
    QString statusNotice() const;
    bool canViewGroup() const;
    bool canOpenGroup() const;
    bool canAnswer() const;
    bool accepting() const { return m_accepting; }

    /// "Lihat Grup": the group's settings as a read-only page of its own.
    Q_INVOKABLE void viewGroup();
    /// "Buka Grup": the group's detail screen in place of the preview.
    Q_INVOKABLE void openGroup();
    /// "Tolak": closes the screen; the server hears nothing of it.
    Q_INVOKABLE void decline();
    /// "Terima".
    Q_INVOKABLE void acceptCode();
    /// The screen has left the navigator: later replies are dropped.
    Q_INVOKABLE void close();

    /// "Terima", awaitable (tests).
    QCoro::Task<> accept();

Q_SIGNALS:
    void codeChanged();
    void previewChanged();
    void acceptingChanged();

protected:
    QCoro::Task<> load() override;

private:
    /// The page is still on the navigator's stack.
    bool shown() const;
    void setAccepting(bool accepting);
    void showGroup(const QString &groupId);

    QString m_code;
    std::optional<JoinCodePreview> m_preview;
    bool m_accepting = false;
    bool m_closed = false;
};
