#pragma once

#include <QAbstractListModel>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

/// What the icon picker sheet decides: the recommended emoji (the
/// reading-day palette, in its order) with the one equal to the current
/// emoji marked, whether the way back to the default icon is offered and
/// its label, and the one answer of an opening.
///
/// Each opening (`openFor`) takes one answer: the first pick is reported
/// through `picked`, later ones (a second tap while the sheet slides away)
/// are refused until the next opening.
class IconPickerSheetState : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString currentEmoji READ currentEmoji NOTIFY openedFor)
    Q_PROPERTY(QString defaultEmoji READ defaultEmoji NOTIFY openedFor)
    /// "Sekarang: " and the current emoji.
    Q_PROPERTY(QString currentLabel READ currentLabel NOTIFY openedFor)
    /// Only a custom icon can go back to the default one.
    Q_PROPERTY(bool showsDefaultButton READ showsDefaultButton NOTIFY openedFor)
    Q_PROPERTY(QString defaultButtonText READ defaultButtonText NOTIFY openedFor)
    /// The row of the recommendation equal to the current emoji, -1 for none.
    Q_PROPERTY(int currentRow READ currentRow NOTIFY openedFor)
public:
    enum Role { EmojiRole = Qt::UserRole + 1, SelectedRole };

    explicit IconPickerSheetState(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QString currentEmoji() const { return m_current; }
    QString defaultEmoji() const { return m_default; }
    QString currentLabel() const;
    bool showsDefaultButton() const { return m_hasCustomIcon; }
    QString defaultButtonText() const;
    int currentRow() const;

    /// Starts an opening for a day or text whose icon is `currentEmoji`,
    /// whose default icon is `defaultEmoji`, and which has an icon of its
    /// own when `hasCustomIcon`.
    Q_INVOKABLE void openFor(const QString &currentEmoji, const QString &defaultEmoji, bool hasCustomIcon);
    /// The recommendation at `row` is chosen. False when refused.
    Q_INVOKABLE bool pickAt(int row);
    /// `emoji` is chosen (from the full picker). False when refused.
    Q_INVOKABLE bool pickEmoji(const QString &emoji);
    /// The default icon is chosen; refused unless the way back is offered.
    Q_INVOKABLE bool pickDefault();

Q_SIGNALS:
    void openedFor();
    /// The answer of an opening: `useDefault`, or the chosen `emoji`.
    void picked(bool useDefault, const QString &emoji);

private:
    bool answer(bool useDefault, const QString &emoji);

    QStringList m_recommended;
    QString m_current;
    QString m_default;
    bool m_hasCustomIcon = false;
    bool m_answered = true;
};
