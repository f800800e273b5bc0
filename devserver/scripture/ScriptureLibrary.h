#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace sword {
class SWMgr;
class SWModule;
}

/// The stand-in service's scripture text: public-domain SWORD modules read
/// through libsword with the OSIS plain filter and headings on. Nothing is
/// read until a scripture request needs it; a chapter is read once and kept.
///
/// Ids: version 1 is the World English Bible, version 2 the King James
/// Version. A book's id is the version id times 100 plus the book's place
/// among the books the module holds (101 is Genesis of version 1). A verse's
/// id is version × 100,000,000 + book place × 1,000,000 + chapter × 1,000 +
/// verse, so ids grow in reading order and a run between two ids is a run
/// of the text.
class ScriptureLibrary
{
public:
    struct Version
    {
        int id = 0;
        QString name;
        QString module;
    };

    struct Book
    {
        int id = 0;
        int versionId = 0;
        int place = 0;
        QString osisName;
        QString name;
        QString abbr;
        int chapters = 0;
        /// Where the book sits in the module's versification.
        int testament = 0;
        int bookInTestament = 0;
    };

    struct Verse
    {
        int id = 0;
        int bookId = 0;
        QString abbr;
        int chapter = 0;
        int verse = 0;
        QString text;
        std::optional<QString> title;
        std::optional<QString> reference;
        bool newParagraph = false;
    };

    /// `modulePath` empty: the system's SWORD configuration.
    explicit ScriptureLibrary(QString modulePath = QString());
    ~ScriptureLibrary();

    /// The versions whose modules are installed, in id order.
    QList<Version> versions();
    QList<Book> books(int versionId);
    std::optional<Book> book(int bookId);
    /// The verses of one chapter that have text; empty for an unknown chapter.
    QList<Verse> chapter(int bookId, int chapterNumber);
    /// The verses from `startId` to `endId` inclusive, both of one version,
    /// at most `limit`; empty when the ids do not name verses.
    QList<Verse> range(int startId, int endId, int limit);
    /// Verses of the version whose text holds `query` (case and accents as
    /// typed are ignored for letters' case only), at most `limit`.
    QList<Verse> search(int versionId, const QString &query, int limit);

    static int verseId(int versionId, int bookPlace, int chapter, int verse);

private:
    struct Module;
    Module *module(int versionId);
    Verse readVerse(Module &module, const Book &book, int chapter, int verse, bool previousEndedParagraph,
                    bool *endsParagraph);

    QString m_modulePath;
    std::unique_ptr<sword::SWMgr> m_manager;
    bool m_opened = false;
    QList<Version> m_versions;
    QHash<int, std::shared_ptr<Module>> m_modules;
};
