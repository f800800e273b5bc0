#pragma once

#include "core/utils/ScreenState.h"

#include <QCoroTask>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

/// The state of the introduction texts page ("Kata Pengantar"): the texts of
/// reading menu 1 as cards, in the order of the reply. "+" and a card open
/// the editor; the list loads again only when the editor closes with true.
///
/// The body shows one of: `loading`, `errorMessage` (which names the API
/// base URL that was asked), `empty`, or the `cards`. There is no retry: a
/// new load comes only after a successful edit or a new opening.
class KataPengantarPageState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    /// One map per record: "label" (the schedule on the top border),
    /// "emoji", "title" (empty when blank), "preview" (the content without
    /// markup) and "accessibleName".
    Q_PROPERTY(QVariantList cards READ cards NOTIFY cardsChanged)
    /// Loaded, no error, and no record.
    Q_PROPERTY(bool empty READ empty NOTIFY cardsChanged)
public:
    static constexpr auto emptyText = "Belum ada data Kata Pengantar.";
    static constexpr auto untitledText = "Tanpa judul";
    static constexpr auto editorPage = "features/menu_bacaan/presentation/kata_pengantar/TambahKataPengantarPage.qml";

    explicit KataPengantarPageState(QObject *parent = nullptr);

    QVariantList cards() const { return m_cards; }
    bool empty() const { return !loading() && errorMessage().isEmpty() && m_items.isEmpty(); }
    /// The records as received.
    const QList<QVariantMap> &items() const { return m_items; }

    /// "+": the editor for a new text.
    Q_INVOKABLE void addNew();
    /// A card: the editor with that record.
    Q_INVOKABLE void openAt(int index);

    /// Opens the editor with `item` (empty for a new text) and loads the
    /// list again when it closes with true. Awaitable (tests).
    QCoro::Task<> openEditor(QVariantMap item);

    /// A card's map for one record.
    static QVariantMap cardFor(const QVariantMap &item);

Q_SIGNALS:
    void cardsChanged();

protected:
    QCoro::Task<> load() override;

private:
    /// Loads the list: `_fetchKataPengantars`.
    QCoro::Task<> fetchKataPengantars();
    void setItems(QList<QVariantMap> items);

    QList<QVariantMap> m_items;
    QVariantList m_cards;
};
