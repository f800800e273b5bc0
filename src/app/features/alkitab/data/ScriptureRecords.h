#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

/// One version of the scripture.
struct ScriptureType
{
    int id = 0;
    QString name;

    /// Throws `ReplyShapeError` when "id" or "order" is present and not an integer.
    static ScriptureType fromJson(const QJsonObject &json);
    bool operator==(const ScriptureType &) const = default;
};

/// One book of a version.
struct ScriptureBook
{
    int id = 0;
    QString abbr;
    QString name;

    /// Throws `ReplyShapeError` when "id" or "scripture_type_id" is present and not an integer.
    static ScriptureBook fromJson(const QJsonObject &json);
    bool operator==(const ScriptureBook &) const = default;
};

/// One verse. Chapters and verse numbers travel as texts.
struct ScriptureVerse
{
    /// Unique across the whole version.
    int id = 0;
    int scriptureBookId = 0;
    QString abbr;
    QString chapter;
    QString verse;
    /// As sent, leading whitespace included.
    QString text;
    /// A section heading that stands before this verse.
    std::optional<QString> title;
    /// The verse's cross-reference note.
    std::optional<QString> reference;
    bool isNewParagraph = false;

    /// Throws `ReplyShapeError` when "id" or "scripture_book_id" is present and not an integer.
    static ScriptureVerse fromJson(const QJsonObject &json);
    bool operator==(const ScriptureVerse &) const = default;
};
