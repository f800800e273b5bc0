/*
 * Lets administrators and developers edit the shared DemoMenu: the order, icons and prologues of
 * its readings, and its introduction texts. A request that changes something is taken apart by
 * strict parsers for ids and JSON numbers, its failures are collected in an Errors object, and the
 * menu is written only once that object is empty. Readings and introductions are changed through
 * pointers into the menu, so the next request sees the result. Unknown targets end in a plain 404
 * message, invalid input in a 422 that lists the failures by field.
 */
#include "Routes.h"

#include "DemoMenu.h"
#include "DevServer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>

#include <cmath>
#include <optional>

namespace {

// This limit and the title's are inclusive and are compared with characterCount, not with the
// length of the QString.
constexpr int kIconLimit = 32;
constexpr int kTitleLimit = 150;
constexpr int kDaysBeforeMin = 1;
constexpr int kDaysBeforeMax = 30;

// Handed to every route below as the roles allowed to call it. The list is built on the first call
// and shared after that.
const QStringList &adminRoles()
{
    static const QStringList roles { QStringLiteral("admin"), QStringLiteral("developer") };
    return roles;
}

/// A path id: digits only, no sign, no blanks, not zero.
std::optional<int> strictId(const QString &text)
{
    // Nine digits at most keep the value under 1,000,000,000, which fits an int, so toInt below
    // cannot overflow. Leading zeros pass: "007" becomes 7.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,9}$"));
    if (!digits.match(text).hasMatch())
        return std::nullopt;
    const int id = text.toInt();
    // "0" and "000" get through the pattern and are turned away here.
    return id > 0 ? std::optional<int>(id) : std::nullopt;
}

/// A JSON whole number (no text, no fraction).
std::optional<int> jsonInteger(const QJsonValue &value)
{
    // A number sent as text, such as "3", is refused and not converted.
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // JSON has a single number type, so 3 and 3.0 are both accepted as 3 while 3.5 fails the floor
    // test. The bound of 1e9 comes before the cast because converting a double outside the range
    // of int is undefined.
    if (std::floor(number) != number || std::abs(number) > 1e9)
        return std::nullopt;
    return int(number);
}

/// The body when it is a JSON object; nothing otherwise, which the routes
/// treat as a body without any field.
QJsonObject bodyObject(const ApiRequest &request)
{
    // A body that cannot be parsed gives a null document, which is not an object either. It thus
    // becomes an empty object, and the field checks report what is absent.
    const QJsonDocument document = QJsonDocument::fromJson(request.body);
    return document.isObject() ? document.object() : QJsonObject();
}

// Counts Unicode code points. QString::size() would count an emoji outside the basic plane as 2;
// here it is 1. An emoji joined from several code points still counts as several.
int characterCount(const QString &text)
{
    return int(text.toUcs4().size());
}

/// Field name -> its failures, in the order found.
class Errors
{
public:
    void add(const QString &field, const QString &message)
    {
        // A field without failures yields an undefined value, whose toArray() is empty, so the
        // first and later messages take the same path.
        QJsonArray list = m_errors.value(field).toArray();
        list.append(message);
        m_errors.insert(field, list);
        // Kept apart because QJsonObject orders its keys by name and not by insertion, so the
        // earliest failure could not be found again from m_errors.
        if (m_first.isEmpty())
            m_first = message;
    }
    bool isEmpty() const { return m_errors.isEmpty(); }
    ApiReply reply() const
    {
        // Meant to be called only after a failure was added; otherwise it would send a 422 with an
        // empty message.
        return ApiReply::plain({ { QStringLiteral("message"), m_first }, { QStringLiteral("errors"), m_errors } }, 422);
    }

private:
    // Maps a field name to an array of texts, even when there is only one.
    QJsonObject m_errors;
    QString m_first;
};

ApiReply message(const QString &text, int status = 200)
{
    return ApiReply::plain({ { QStringLiteral("message"), text } }, status);
}

ApiReply messageWithData(const QString &text, const QJsonValue &data, int status = 200)
{
    return ApiReply::plain({ { QStringLiteral("message"), text }, { QStringLiteral("data"), data } }, status);
}

ApiReply readingNotFound()
{
    return message(QStringLiteral("Bacaan tidak ditemukan."), 404);
}

ApiReply introductionNotFound()
{
    return message(QStringLiteral("Kata pengantar tidak ditemukan."), 404);
}

/// "icon": a text of at most 32 characters or null; a blank text means the
/// default icon, stored as empty. Missing counts as null when `required` is
/// false.
std::optional<QString> iconOf(const QJsonObject &body, bool required, Errors &errors)
{
    // A missing key reads as undefined and an explicit null as null. The difference matters when
    // `required` is set: null is then accepted and a missing key is not.
    const QJsonValue value = body.value(QStringLiteral("icon"));
    if (value.isUndefined() && required) {
        errors.add(QStringLiteral("icon"), QStringLiteral("Ikon wajib dikirim (teks atau null)."));
        return std::nullopt;
    }
    // A present but empty string, which is not the same as std::nullopt: the latter tells the
    // caller that a failure was recorded.
    if (value.isUndefined() || value.isNull())
        return QString();
    if (!value.isString()) {
        errors.add(QStringLiteral("icon"), QStringLiteral("Ikon harus berupa teks atau null."));
        return std::nullopt;
    }
    // Trimmed before it is measured, so surrounding blanks do not count towards the limit and a
    // blank text becomes empty.
    const QString icon = value.toString().trimmed();
    if (characterCount(icon) > kIconLimit) {
        errors.add(QStringLiteral("icon"), QStringLiteral("Ikon paling banyak %1 karakter.").arg(kIconLimit));
        return std::nullopt;
    }
    return icon;
}

/// The fields of an introduction text, checked; `errors` names each bad one.
DemoMenu::Introduction introductionFrom(const QJsonObject &body, Errors &errors)
{
    // A field that fails keeps its default value, so the result may be used only when `errors` is
    // still empty afterwards. The id is not set here.
    DemoMenu::Introduction introduction;

    const QJsonValue title = body.value(QStringLiteral("title"));
    if (!title.isString() || title.toString().trimmed().isEmpty())
        errors.add(QStringLiteral("title"), QStringLiteral("Judul wajib diisi."));
    else if (characterCount(title.toString().trimmed()) > kTitleLimit)
        errors.add(QStringLiteral("title"), QStringLiteral("Judul paling banyak %1 karakter.").arg(kTitleLimit));
    else
        introduction.title = title.toString().trimmed();

    // jsonInteger gives nothing for a missing value as well, so missing and null are tested first;
    // otherwise they would be reported as not being whole numbers. 1 and 30 are accepted, 0 and 31
    // are not.
    const QJsonValue daysBefore = body.value(QStringLiteral("days_before"));
    const std::optional<int> days = jsonInteger(daysBefore);
    if (daysBefore.isUndefined() || daysBefore.isNull())
        errors.add(QStringLiteral("days_before"), QStringLiteral("Jadwal kirim wajib diisi."));
    else if (!days)
        errors.add(QStringLiteral("days_before"), QStringLiteral("Jadwal kirim harus berupa bilangan bulat."));
    else if (*days < kDaysBeforeMin || *days > kDaysBeforeMax)
        errors.add(QStringLiteral("days_before"),
                   QStringLiteral("Jadwal kirim harus antara %1 dan %2 hari.").arg(kDaysBeforeMin).arg(kDaysBeforeMax));
    else
        introduction.daysBefore = *days;

    // Trimmed only for the emptiness test. The text is stored as sent, with its outer blanks and
    // line breaks, unlike the title.
    const QJsonValue content = body.value(QStringLiteral("content"));
    if (!content.isString() || content.toString().trimmed().isEmpty())
        errors.add(QStringLiteral("content"), QStringLiteral("Isi kata pengantar wajib diisi."));
    else
        introduction.content = content.toString();

    // The icon is optional here, so leaving it out stores an empty one. On an update this clears
    // the icon the text had before.
    if (const std::optional<QString> icon = iconOf(body, false, errors))
        introduction.icon = *icon;
    return introduction;
}

} // namespace

// Reading menu 1 for administrators and developers: its daily readings
// (order, icons, prologues) and its introduction texts. Refusals come in the
// service's plain shape: {"message"} and, for invalid input,
// {"message", "errors": {field: [text, ...]}}. The group readings follow
// every change, as they are drawn from the same menu.
void registerMenuAdminRoutes(DevServer &server)
{
    // Pointers are captured by value in the handlers, so these local variables may go out of scope
    // when registration ends.
    DemoMenu *menu = &server.store().menu();
    ScriptureLibrary *scripture = &server.scripture();

    server.route("GET", QStringLiteral("/admin/menu-readings"), adminRoles(), [menu, scripture](ApiRequest &) {
        QJsonArray readings;
        for (const DemoMenu::Reading &reading : menu->readings())
            readings.append(menu->readingJson(reading, *scripture));
        return ApiReply::plain({ { QStringLiteral("data"), readings } });
    });

    // {"readings": [{"id", "day"}, ...]}: every reading once, the days
    // 1..n once each; each reading takes the day given for it.
    server.route("POST", QStringLiteral("/admin/menu-readings/reorder"), adminRoles(), [menu](ApiRequest &request) {
        const QJsonObject body = bodyObject(request);
        const QJsonValue list = body.value(QStringLiteral("readings"));
        Errors errors;
        const QString field = QStringLiteral("readings");
        // Without a list there are no entries to check, so this failure is answered at once; the
        // later ones are collected.
        if (!list.isArray()) {
            errors.add(field, QStringLiteral("Daftar bacaan wajib diisi."));
            return errors.reply();
        }
        const QList<DemoMenu::Reading> readings = menu->readings();
        // Serves both as the highest day allowed and as the number of entries expected.
        const int count = int(readings.size());
        QHash<int, int> dayOfId;
        QSet<int> days;
        const QJsonArray entries = list.toArray();
        for (qsizetype i = 0; i < entries.size(); ++i) {
            // An entry that is not an object turns into an empty one, so reading its fields is
            // harmless and the test below reports it.
            const QJsonObject entry = entries.at(i).toObject();
            const std::optional<int> id = jsonInteger(entry.value(QStringLiteral("id")));
            const std::optional<int> day = jsonInteger(entry.value(QStringLiteral("day")));
            // Counts from 0: a failure in the third entry appears under "readings.2", with ".id"
            // or ".day" added when one value is to blame.
            const QString at = QStringLiteral("readings.%1").arg(i);
            if (!entries.at(i).isObject() || !id || !day) {
                errors.add(at, QStringLiteral("Setiap bacaan harus berisi id dan day berupa bilangan bulat."));
                // Without both numbers there is nothing to compare, so the entry is left out of
                // the duplicate checks.
                continue;
            }
            if (!menu->reading(*id))
                errors.add(at + QStringLiteral(".id"), QStringLiteral("Bacaan %1 tidak ada di menu.").arg(*id));
            else if (dayOfId.contains(*id))
                errors.add(at + QStringLiteral(".id"), QStringLiteral("Bacaan %1 disebut lebih dari sekali.").arg(*id));
            // Separate from the id check, so one entry can report a bad id and a bad day together.
            if (*day < 1 || *day > count)
                errors.add(at + QStringLiteral(".day"), QStringLiteral("Hari harus antara 1 dan %1.").arg(count));
            else if (days.contains(*day))
                errors.add(at + QStringLiteral(".day"), QStringLiteral("Hari %1 disebut lebih dari sekali.").arg(*day));
            // Recorded even when the entry failed, so that a later repetition is still noticed. A
            // wrong or overwritten value does no harm, as the map is used only when there are no
            // errors.
            dayOfId.insert(*id, *day);
            days.insert(*day);
        }
        // Catches a list that is correct but too short: for 3 readings, two good entries get this
        // far. When the sizes match and no check failed, 3 different days between 1 and 3 must be
        // exactly 1, 2 and 3, and the ids must likewise cover the whole menu.
        if (errors.isEmpty() && entries.size() != count)
            errors.add(field, QStringLiteral("Urutan harus memuat setiap bacaan menu tepat satu kali (%1 bacaan).").arg(count));
        if (!errors.isEmpty())
            return errors.reply();
        // Reached only with a complete assignment of readings to days; a partial change is not
        // passed on.
        menu->reorder(dayOfId);
        return message(QStringLiteral("Urutan bacaan berhasil disimpan."));
    });

    server.route("PUT", QStringLiteral("/admin/menu-readings/{id}/icon"), adminRoles(),
                 [menu, scripture](ApiRequest &request) {
                     const std::optional<int> id = strictId(request.param(QStringLiteral("id")));
                     // A malformed id and an unknown one both end in the 404, before the body is
                     // looked at.
                     DemoMenu::Reading *reading = id ? menu->reading(*id) : nullptr;
                     if (!reading)
                         return readingNotFound();
                     Errors errors;
                     // The icon is required on this route: null or a blank text resets it, while a
                     // body without the key is refused, so an empty request cannot clear it by
                     // accident.
                     const std::optional<QString> icon = iconOf(bodyObject(request), true, errors);
                     if (!icon)
                         return errors.reply();
                     // Writes into the menu's own reading; the JSON below is built from it
                     // afterwards and shows the new icon.
                     reading->icon = *icon;
                     return messageWithData(QStringLiteral("Ikon bacaan berhasil disimpan."),
                                            menu->readingJson(*reading, *scripture));
                 });

    // {"menu_id", "day", "prolog"}: an empty "prolog" removes the prologue.
    server.route("POST", QStringLiteral("/admin/menu-readings/prologue"), adminRoles(),
                 [menu, scripture](ApiRequest &request) {
                     const QJsonObject body = bodyObject(request);
                     Errors errors;
                     const std::optional<int> menuId = jsonInteger(body.value(QStringLiteral("menu_id")));
                     const std::optional<int> day = jsonInteger(body.value(QStringLiteral("day")));
                     const QJsonValue prolog = body.value(QStringLiteral("prolog"));
                     // The three checks do not depend on one another, so a request with several
                     // faults gets them all in one answer.
                     if (!menuId)
                         errors.add(QStringLiteral("menu_id"), QStringLiteral("Menu wajib diisi dengan bilangan bulat."));
                     if (!day)
                         errors.add(QStringLiteral("day"), QStringLiteral("Hari wajib diisi dengan bilangan bulat."));
                     if (!prolog.isString())
                         errors.add(QStringLiteral("prolog"), QStringLiteral("Prolog harus berupa teks."));
                     if (!errors.isEmpty())
                         return errors.reply();
                     // Another menu id is treated as a day that does not exist: a 404, not a
                     // validation failure.
                     DemoMenu::Reading *reading = *menuId == DemoMenu::menuId ? menu->readingOnDay(*day) : nullptr;
                     if (!reading)
                         return message(QStringLiteral("Hari bacaan tidak ditemukan."), 404);
                     // Stored as sent and not trimmed, so a prologue of blanks remains a text;
                     // only "" is empty.
                     reading->prologue = prolog.toString();
                     return messageWithData(QStringLiteral("Prolog berhasil disimpan."),
                                            menu->readingJson(*reading, *scripture));
                 });

    // "menu_id" filters; this service holds menu 1 only.
    server.route("GET", QStringLiteral("/admin/kata-pengantars"), adminRoles(), [menu](ApiRequest &request) {
        const QString menuText = request.query.queryItemValue(QStringLiteral("menu_id"));
        // Starts with this menu's id, so a missing or empty "menu_id" lists its introductions.
        std::optional<int> menuId = DemoMenu::menuId;
        // The assignment inside the condition is intended: it replaces the default with the parsed
        // id, and an empty result leads to the 422. After this block menuId holds a value.
        if (!menuText.isEmpty() && !(menuId = strictId(menuText))) {
            Errors errors;
            errors.add(QStringLiteral("menu_id"), QStringLiteral("Menu tidak valid."));
            return errors.reply();
        }
        QJsonArray list;
        // A well-formed id of another menu gives an empty list with success, as for a filter that
        // matches nothing: "2" is not an error unless it is this menu's id, while "abc" is.
        if (*menuId == DemoMenu::menuId) {
            for (const DemoMenu::Introduction &introduction : menu->introductions())
                list.append(DemoMenu::introductionJson(introduction));
        }
        return ApiReply::plain({ { QStringLiteral("data"), list } });
    });

    server.route("POST", QStringLiteral("/admin/kata-pengantars"), adminRoles(), [menu](ApiRequest &request) {
        const QJsonObject body = bodyObject(request);
        Errors errors;
        const std::optional<int> menuId = jsonInteger(body.value(QStringLiteral("menu_id")));
        // A missing, malformed or foreign menu id gets the same message, as a 422 under its field.
        // The other fields are still checked after it, so all failures arrive together.
        if (!menuId || *menuId != DemoMenu::menuId)
            errors.add(QStringLiteral("menu_id"), QStringLiteral("Menu tidak ditemukan."));
        const DemoMenu::Introduction introduction = introductionFrom(body, errors);
        if (!errors.isEmpty())
            return errors.reply();
        // The answer is built from the entry the menu returns and not from the input, whose id was
        // not set.
        const DemoMenu::Introduction stored = menu->addIntroduction(introduction);
        return messageWithData(QStringLiteral("Kata pengantar berhasil ditambahkan."),
                               DemoMenu::introductionJson(stored), 201);
    });

    server.route("PUT", QStringLiteral("/admin/kata-pengantars/{id}"), adminRoles(), [menu](ApiRequest &request) {
        const std::optional<int> id = strictId(request.param(QStringLiteral("id")));
        DemoMenu::Introduction *introduction = id ? menu->introduction(*id) : nullptr;
        if (!introduction)
            return introductionNotFound();
        Errors errors;
        // Built in a separate object, so a failed check leaves the stored text as it was. The
        // update replaces the whole text: title, days_before and content must be sent again even
        // when only one of them changes.
        DemoMenu::Introduction changed = introductionFrom(bodyObject(request), errors);
        if (!errors.isEmpty())
            return errors.reply();
        // introductionFrom does not set an id, so the old one is carried over before the whole
        // object is assigned. Without this the text could no longer be found under its id.
        changed.id = introduction->id;
        *introduction = changed;
        return messageWithData(QStringLiteral("Kata pengantar berhasil diperbarui."),
                               DemoMenu::introductionJson(changed));
    });

    server.route("DELETE", QStringLiteral("/admin/kata-pengantars/{id}"), adminRoles(), [menu](ApiRequest &request) {
        const std::optional<int> id = strictId(request.param(QStringLiteral("id")));
        // A malformed id is turned away without asking the menu. Deleting the same text twice
        // gives a 404 the second time, as removeIntroduction then finds nothing to remove.
        if (!id || !menu->removeIntroduction(*id))
            return introductionNotFound();
        return message(QStringLiteral("Kata pengantar berhasil dihapus."));
    });
}
