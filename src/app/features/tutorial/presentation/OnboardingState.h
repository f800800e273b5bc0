#pragma once

#include "core/services/TutorialService.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

/// The once-per-phone offer of the onboarding dialog. The flag
/// "onboarding_seen_<phone>" ("onboarding_seen_anon" when no phone is
/// known) is stored before the dialog shows, so the dialog is offered at
/// most once per phone, even when the app ends while it is open; the app
/// never clears it.
class OnboardingGate : public QObject
{
    Q_OBJECT
    QML_ELEMENT
public:
    static constexpr auto seenKeyPrefix = "onboarding_seen_";

    explicit OnboardingGate(QObject *parent = nullptr);

    /// The preference key for a phone: text, or nothing (undefined, null or empty).
    static QString seenKey(const QVariant &phone);

    /// Shows the dialog (`showRequested`) when the flag of that phone is not
    /// set yet, after setting it; nothing when the gate has gone meanwhile.
    Q_INVOKABLE void showIfFirstTime(const QVariant &phone);

    /// Tests of other pages switch the first-time offer off, so that no
    /// dialog covers the dashboard they pass through.
    static void setSuppressedForTesting(bool suppressed);

Q_SIGNALS:
    void showRequested();
};

/// One choice of the onboarding dialog: fetches its tutorial through the
/// tutorial cache, shows the download's progress, and opens the file: the
/// PDF in the app's own viewer, the video in the system's player.
class OnboardingOptionState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    /// "pdf" or "video".
    Q_PROPERTY(QString type READ type WRITE setType NOTIFY typeChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    /// While busy and a download of the type runs: its share, 0 to 1; else -1.
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged)
    /// "Mengunduh 13%" while `progress` is shown, else empty.
    Q_PROPERTY(QString progressText READ progressText NOTIFY progressChanged)
    /// Whether the option is on screen; a file that arrives after the
    /// dialog closed is not opened.
    Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY shownChanged)
public:
    static constexpr auto unavailableText = "Tutorial belum bisa diunduh. Periksa koneksi internet Anda.";
    static constexpr auto cannotOpenText = "Tidak dapat membuka file tutorial.";

    explicit OnboardingOptionState(QObject *parent = nullptr);

    QString type() const { return m_type; }
    void setType(const QString &type);
    bool busy() const { return m_busy; }
    bool shown() const { return m_shown; }
    void setShown(bool shown);
    double progress() const;
    QString progressText() const;
    /// "Mengunduh " and the share in whole percent, halves rounded away from zero.
    static QString progressLine(double share);

    /// The option was chosen; a second tap while it fetches is ignored.
    Q_INVOKABLE void open();
    QCoro::Task<> runOpen();

    /// Opens a tutorial file: the PDF as a full-screen page of the app, the
    /// video with the system's default player ("Tidak dapat membuka file
    /// tutorial." when nothing opened it).
    static QCoro::Task<> openTutorialFile(QString file, bool isPdf);

Q_SIGNALS:
    void typeChanged();
    void busyChanged();
    void shownChanged();
    void progressChanged();
    /// The file is there: the dialog closes before it opens.
    void fileReady();

private:
    void setBusy(bool busy);

    QString m_type;
    bool m_busy = false;
    bool m_shown = true;
    // Counts the times the option was hidden: a download started before
    // the last one opens nothing.
    quint64 m_showing = 0;
};
