#pragma once

#include "core/utils/ScreenState.h"

#include <QCoroTask>
#include <QList>
#include <QPointF>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

/// The state of the administrators' reading menu ("/admin/menu-readings"):
/// one card per day of the plan, in the order the service lists them.
///
/// Each reading is kept as the decoded JSON object of the list reply, and a
/// change made here (its icon, its day after a move) is written into that
/// object; the edit page and the prologue editor receive it as it stands.
///
/// Moving a card keeps the day numbers with the positions: the moved
/// reading takes the day of its new place and those it passed shift by one.
/// The page asks first (`moveConfirmationRequested`), then stores the whole
/// new order; any answer but yes, and any failure to store, brings back the
/// order and the days as they were.
class MenuBacaanPageState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    /// What the body shows: "loading", "error", "empty" or "list".
    Q_PROPERTY(QString bodyState READ bodyState NOTIFY bodyStateChanged)
    /// The cards in display order: "key" (the reading's id, or its index
    /// without one), "dayLabel", "emoji", "menuText", "hasPrologue" and
    /// "accessibleName".
    Q_PROPERTY(QVariantList cards READ cards NOTIFY readingsChanged)
    /// The card size chosen on the display settings page (0 kecil, 1 sedang, 2 besar).
    Q_PROPERTY(int ukuran READ ukuran WRITE setUkuran NOTIFY measuresChanged)
    /// Whether the window is 600 wide or more.
    Q_PROPERTY(bool tablet READ tablet WRITE setTablet NOTIFY measuresChanged)
    /// The card measures for that size and window: "paddingH", "paddingV",
    /// "textSize", "emojiSize", "handleSize", "prologueSize", "dayLabelSize"
    /// and "gap" (below each card).
    Q_PROPERTY(QVariantMap measures READ measures NOTIFY measuresChanged)
    /// Whether a move waits for its confirmation.
    Q_PROPERTY(bool movePending READ movePending NOTIFY movePendingChanged)
public:
    static constexpr auto emptyText = "Belum ada data bacaan harian.";
    static constexpr auto moveTitle = "Konfirmasi Pindah";
    static constexpr auto savedText = "Berhasil menyimpan perubahan urutan ke database";

    /// The measures of one card size.
    struct CardMeasures
    {
        int paddingH = 12;
        int paddingV = 8;
        int textSize = 14;
        int emojiSize = 20;
        int handleSize = 20;
        int prologueSize = 22;
        int dayLabelSize = 11;
        int gap = 16;
    };

    explicit MenuBacaanPageState(QObject *parent = nullptr);

    /// The measures of size `ukuran` (an unknown value counts as kecil); a
    /// wide window caps the top and bottom padding at 10 and closes the gap to 14.
    static CardMeasures cardMeasures(int ukuran, bool tablet);

    /// Where a card dropped at `dropIndex` lands (the drop index counts the
    /// dragged card itself, so a drop below it is one too far), or -1 when
    /// it lands on its own place.
    static int landingIndex(int oldIndex, int dropIndex, int count);

    /// The drop index of a drop at `dropY` (list content coordinates): the
    /// card under it (`targetIndex`, -1 for none, with its top and height)
    /// gives its own index in its upper half and the next one in its lower
    /// half; above every card it is 0, below them all `count`.
    Q_INVOKABLE static int dropIndexAt(int targetIndex, qreal targetTop, qreal targetHeight, qreal dropY, int count);

    QString bodyState() const;
    QVariantList cards() const;
    int ukuran() const { return m_ukuran; }
    void setUkuran(int ukuran);
    bool tablet() const { return m_tablet; }
    void setTablet(bool tablet);
    QVariantMap measures() const;
    bool movePending() const { return m_pendingMove.has_value(); }

    const QList<QVariantMap> &readings() const { return m_readings; }

    /// The list's reorder: the card at `oldIndex` dropped at `dropIndex`.
    /// Moves it on screen at once and asks for confirmation; nothing happens
    /// when it lands on its own place, while the page loads or while an
    /// earlier move still waits for its answer.
    Q_INVOKABLE void reorder(int oldIndex, int dropIndex);
    /// Ctrl+Up (`delta` -1) and Ctrl+Down (+1) on the card at `index`: the
    /// same move as a drag one place up or down. False at either end.
    Q_INVOKABLE bool moveByKeyboard(int index, int delta);
    /// The confirmation's answer; only yes stores the new order.
    Q_INVOKABLE void answerMove(bool confirmed);

    /// A tap on the card's emoji: asks for the icon sheet with the card's
    /// current emoji, its default emoji and whether it has an icon of its own.
    Q_INVOKABLE void pickIcon(int index);
    /// The icon sheet's choice for the card it was opened for.
    Q_INVOKABLE void applyIconPick(bool useDefault, const QString &emoji);

    /// The card menu's entries: "value" and "text".
    Q_INVOKABLE QVariantList cardMenuEntries(int index) const;
    /// A card menu choice: opens the edit page or the prologue editor and
    /// reloads when it answers true.
    Q_INVOKABLE void chooseCardMenu(int index, const QString &value);
    /// The app bar's menu: "kata_pengantar" or "pengaturan_tampilan".
    Q_INVOKABLE void chooseAppBarMenu(const QString &value);

    /// The default icon of a reading: its day's emoji when "day" is a whole number, else the open book.
    static QString defaultEmoji(const QVariantMap &reading);

Q_SIGNALS:
    void bodyStateChanged();
    void readingsChanged();
    void measuresChanged();
    void movePendingChanged();
    /// The page shows the move confirmation with this question.
    void moveConfirmationRequested(const QString &title, const QString &question);
    /// The page opens the icon sheet with these values for the card at `index`.
    void iconSheetRequested(int index, const QString &currentEmoji, const QString &defaultEmoji, bool hasCustomIcon);
    /// The page gives the keyboard focus to the card at `index`.
    void focusCardRequested(int index);
    /// A request of this page ended (tests follow the saves).
    void orderSaveFinished(bool kept);
    void iconSaveFinished(bool ok);

protected:
    QCoro::Task<> load() override;

private:
    struct PendingMove
    {
        QList<QVariantMap> snapshot;
        int oldIndex = 0;
        int newIndex = 0;
    };

    QCoro::Task<> fetch();
    QCoro::Task<> saveOrder(QList<QVariantMap> snapshot, int movedIndex, int oldIndex);
    QCoro::Task<> storeIcon(QVariant key, QVariant chosen, QVariant previous);
    QCoro::Task<> openPage(QString page, QVariantMap properties);
    /// The index of the reading whose card key is `key`, or -1.
    int indexOfKey(const QVariant &key) const;
    QVariant keyAt(int index) const;
    void setReadings(QList<QVariantMap> readings);

    QList<QVariantMap> m_readings;
    int m_ukuran = 0;
    bool m_tablet = false;
    std::optional<PendingMove> m_pendingMove;
    /// The card the icon sheet was opened for.
    std::optional<QVariant> m_iconTarget;
};
