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
/// Version. A book keeps one id in every version, as a scripture service
/// numbers them: the 66 books every version holds are 1 (Genesis) to 66
/// (Revelation); books only some versions hold (the deuterocanon) follow
/// from 67 on, in their module's order. A verse's id is version ×
/// 100,000,000 + book id × 1,000,000 + chapter × 1,000 + verse, so a run
/// between two ids of one version is a run of the text in book-id order.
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
        /// The book's place among the books of its module, from 1.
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
    /// The book of that id in version `versionId`; with 0, in the first
    /// version that holds it.
    std::optional<Book> book(int bookId, int versionId = 0);
    /// The verses of one chapter that have text, in version `versionId` (0:
    /// the first version holding the book); empty for an unknown chapter.
    QList<Verse> chapter(int bookId, int chapterNumber, int versionId = 0);
    /// The verses from `startId` to `endId` inclusive, both of one version,
    /// at most `limit`; empty when the ids do not name verses.
    QList<Verse> range(int startId, int endId, int limit);
    /// Verses of the version whose text holds `query` (case and accents as
    /// typed are ignored for letters' case only), at most `limit`.
    QList<Verse> search(int versionId, const QString &query, int limit);

    static int verseId(int versionId, int bookId, int chapter, int verse);

    /// Forgets the chapters read so far: the next request of each reads it
    /// from its module again (a benchmark's first read).
    void forgetReadChapters();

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
