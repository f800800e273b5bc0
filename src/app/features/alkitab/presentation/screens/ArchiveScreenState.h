#pragma once

#include "core/utils/ScreenState.h"
#include "features/alkitab/data/ArchiveRecords.h"

#include <QCoroTask>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

class AlkitabNotifier;
class ArchiveNotifier;

/// What the personal archive page ("Arsip Pribadi") does: every opening
/// reloads the archive; a highlight or a history entry opens in the
/// reader; a highlight is deleted after a confirmation. What the page shows
/// of the archive comes from `ArchiveLists`; it keeps no data of its own.
class ArchiveScreenState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    /// The reference of the highlight whose row was tapped last.
    Q_PROPERTY(QString chosenHighlightReference READ chosenHighlightReference NOTIFY chosenHighlightChanged)
public:
    explicit ArchiveScreenState(QObject *parent = nullptr);

    /// A tap on highlight row `index`: the highlight itself is kept for the
    /// action chosen next, whatever a reload of the lists does meanwhile.
    Q_INVOKABLE void chooseHighlight(int index);
    QString chosenHighlightReference() const;
    /// "Buka Ayat" of the highlight chosen last.
    Q_INVOKABLE void openChosenHighlight();
    /// "Hapus Stabilo" of the highlight chosen last: keeps it and asks for a confirmation.
    Q_INVOKABLE void askToDeleteChosenHighlight();
    /// `chooseHighlight` and the action, at once.
    void openHighlight(int index);
    void askToDeleteHighlight(int index);
    /// The confirmation's answer.
    Q_INVOKABLE void answerDeletion(bool confirmed);
    /// A tap on history entry `index`.
    Q_INVOKABLE void openHistory(int index);
    /// A pushed note editor closed with `result` (true after a save or deletion).
    Q_INVOKABLE void noteEditorClosed(const QVariant &result);

    /// Moves the reader to the highlight (its first verse as the target),
    /// then closes the page if it is still shown.
    QCoro::Task<> openHighlightAt(int index);
    QCoro::Task<> openHighlightRecord(UserHighlight highlight);
    QCoro::Task<> openHistoryAt(int index);
    /// Deletes the highlight the confirmation was asked for and reports how it went.
    QCoro::Task<> deleteConfirmed();

Q_SIGNALS:
    /// `askToDeleteHighlight` wants the confirmation dialog.
    void deletionConfirmationRequested();
    void chosenHighlightChanged();

protected:
    QCoro::Task<> load() override;

private:
    /// Moves the reader, then closes the page if it is still shown.
    QCoro::Task<> openInReader(int bookId, QString chapter, std::optional<QString> targetVerse);

    QPointer<ArchiveNotifier> m_archive;
    QPointer<AlkitabNotifier> m_reader;
    std::optional<UserHighlight> m_chosenHighlight;
    std::optional<UserHighlight> m_pendingDeletion;
};
