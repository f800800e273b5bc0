#pragma once

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

class ScriptureLibrary;

/// Reading menu 1, the plan every demo group follows, as the administrators
/// edit it: one reading a day (its passages, icon and prologue) and the
/// introduction texts offered before a group starts. The group readings
/// are drawn from it, so a change here shows in every group.
class DemoMenu
{
public:
    static constexpr int menuId = 1;

    /// One passage of a day, named by the book's OSIS name in the scripture
    /// module; its text comes from the scripture routes.
    struct Passage
    {
        /// Stable for the life of the service: the group readings' ids are
        /// made from it, so members' progress follows the passage.
        int serial = 0;
        QString osis;
        QString name; // the book's Indonesian name
        int chapter = 0;
        int firstVerse = 0;
        int lastVerse = 0;

        /// "Matius 5:1-12".
        QString text() const;
    };

    struct Reading
    {
        int id = 0;
        int day = 0;
        QList<Passage> passages;
        QString icon;     // empty: the default icon
        QString prologue; // empty: no prologue

        /// The passages' texts joined with ", ".
        QString menuText() const;
    };

    struct Introduction
    {
        int id = 0;
        QString title;
        int daysBefore = 0;
        QString content;
        QString icon; // empty: the default icon
    };

    DemoMenu();

    /// The readings in day order.
    QList<Reading> readings() const;
    Reading *reading(int id);
    Reading *readingOnDay(int day);
    /// Gives each reading the day named for its id; the caller has checked
    /// that every reading is named once and the days are 1..n.
    void reorder(const QHash<int, int> &dayOfId);

    /// The introduction texts, earliest first (most days before the start),
    /// then by id.
    QList<Introduction> introductions() const;
    Introduction *introduction(int id);
    /// Stores a new text under a fresh id and returns it.
    Introduction addIntroduction(Introduction introduction);
    bool removeIntroduction(int id);

    /// A reading as GET "/admin/menu-readings" lists it; book ids are those
    /// of scripture version 1 (null when the module lacks the book).
    QJsonObject readingJson(const Reading &reading, ScriptureLibrary &scripture) const;
    static QJsonObject introductionJson(const Introduction &introduction);

private:
    QList<Reading> m_readings;
    QList<Introduction> m_introductions;
    int m_nextIntroductionId = 1;
};
