#pragma once

#include <QAbstractListModel>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

/// What the emoji picker's grid shows: the recently used emoji (category
/// 0, shown first), one group of Unicode's emoji (categories 1 and up), or,
/// while `query` is not blank, every emoji whose English name holds the
/// query's words. Emoji with skin tones show in the chosen `skinTone`.
///
/// Recents are kept in the preferences, newest first, each once, at most
/// `recentLimit`; the skin tone is kept there too.
class EmojiPickerModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int category READ category WRITE setCategory NOTIFY categoryChanged)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(int skinTone READ skinTone WRITE setSkinTone NOTIFY skinToneChanged)
    /// One entry per category: "name" (English), "label" (Indonesian, for
    /// screen readers and tooltips) and "icon" (a Material icon name).
    Q_PROPERTY(QVariantList categories READ categories CONSTANT)
    Q_PROPERTY(QStringList recents READ recents NOTIFY recentsChanged)
    /// The recents category is shown and holds nothing yet.
    Q_PROPERTY(bool showsNoRecents READ showsNoRecents NOTIFY contentChanged)
    Q_PROPERTY(int count READ count NOTIFY contentChanged)
    /// A raised hand in the chosen skin tone, and the tone's Indonesian name.
    Q_PROPERTY(QString skinToneSample READ skinToneSample NOTIFY skinToneChanged)
    Q_PROPERTY(QString skinToneName READ skinToneName NOTIFY skinToneChanged)
public:
    static constexpr int recentLimit = 30;
    static constexpr auto recentsKey = "emoji_recents";
    static constexpr auto skinToneKey = "emoji_skin_tone";

    enum Role { EmojiRole = Qt::UserRole + 1, NameRole };

    explicit EmojiPickerModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int category() const { return m_category; }
    void setCategory(int category);
    QString query() const { return m_query; }
    void setQuery(const QString &query);
    int skinTone() const { return m_skinTone; }
    void setSkinTone(int tone);
    QVariantList categories() const;
    QStringList recents() const { return m_recents; }
    bool showsNoRecents() const;
    int count() const { return rowCount(); }
    QString skinToneSample() const;
    QString skinToneName() const;

    /// The emoji shown at `row`, as it would be chosen.
    Q_INVOKABLE QString emojiAt(int row) const;
    /// Chooses the emoji at `row`: it becomes the newest recent and
    /// `chosen` reports it. Returns it (empty for a row that does not exist).
    Q_INVOKABLE QString choose(int row);
    /// Puts `emoji` first among the recents.
    Q_INVOKABLE void addRecent(const QString &emoji);

    /// The recents list after `emoji` was used: it first, each once, at most `recentLimit`.
    static QStringList withRecent(const QStringList &recents, const QString &emoji);

Q_SIGNALS:
    void categoryChanged();
    void queryChanged();
    void skinToneChanged();
    void recentsChanged();
    void contentChanged();
    void chosen(const QString &emoji);

private:
    struct Entry
    {
        QString emoji;
        QString name;
    };
    void refill();

    int m_category = 0;
    QString m_query;
    int m_skinTone = 0;
    QStringList m_recents;
    QList<Entry> m_entries;
};
