#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

/// One highlighted verse selection ("stabilo").
struct UserHighlight
{
    QString id;
    int bookId = 0;
    QString chapter;
    /// Verse numbers as texts.
    QStringList verses;
    /// The colour's 32-bit ARGB value written as a decimal integer.
    QString color;
    /// The selection's display reference.
    QString reference;
    std::optional<QString> abbr;
    std::optional<QString> name;

    /// Throws `ReplyShapeError` when a key has the wrong kind.
    static UserHighlight fromJson(const QJsonObject &json);
    bool operator==(const UserHighlight &) const = default;
};

/// One note on a verse selection.
struct UserNote
{
    QString id;
    int bookId = 0;
    QString chapter;
    QStringList verses;
    QString reference;
    QString title;
    /// Plain text.
    QString content;

    static UserNote fromJson(const QJsonObject &json);
    bool operator==(const UserNote &) const = default;
};

/// One entry of the reading history; also the last-read place.
struct UserReadingHistory
{
    int scriptureTypeId = 0;
    int bookId = 0;
    QString chapter;
    std::optional<QString> name;

    static UserReadingHistory fromJson(const QJsonObject &json);
    bool operator==(const UserReadingHistory &) const = default;
};
