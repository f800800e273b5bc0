/*
 * Drives the list of system parameters and the editing of each one. load() fills m_items, and
 * items() turns them into display maps for QML. A tap goes to edit(), which either saves at once
 * or emits a signal asking for a dialog; the dialog's answer returns through pickTime() or
 * submitText(), both of which end in save(). A successful save replaces m_items with the list the
 * service returned, so the cards show what was stored rather than what was typed.
 */
#include "SystemParameterScreenState.h"

#include "core/utils/IndonesianDates.h"
#include "core/utils/JsonText.h"
#include "core/utils/MessageException.h"
#include "core/widgets/ScreenMessages.h"
#include "core/widgets/TimePickerState.h"

#include <QLocale>
#include <QPointer>

namespace {

// A missing key reads as JSON null, so the helpers below need no separate test for absence.
QJsonValue field(const SystemParameterItem &item, const char *key)
{
    return QJsonValue::fromVariant(item.value(QLatin1String(key)));
}

QString typeOf(const SystemParameterItem &item)
{
    const QJsonValue type = field(item, "type");
    return type.isString() ? type.toString() : QStringLiteral("integer");
}

QString labelOf(const SystemParameterItem &item)
{
    // An item without a usable label is shown under its key.
    const std::optional<QString> label = jsonText(field(item, "label"));
    return label ? *label : jsonTextOr(field(item, "key"), QString());
}

QString valueText(const SystemParameterItem &item)
{
    return jsonTextOr(field(item, "value"), QString());
}

QString unitOf(const SystemParameterItem &item)
{
    return jsonTextOr(field(item, "unit"), QString());
}

/// Only the value true itself: a text holding "true" is not on.
bool isOn(const SystemParameterItem &item)
{
    const QJsonValue value = field(item, "value");
    return value.isBool() && value.toBool();
}

} // namespace

SystemParameterScreenState::SystemParameterScreenState(QObject *parent)
    : ScreenState(parent)
{
}

QCoro::Task<> SystemParameterScreenState::load()
{
    // The screen may be destroyed while the request is in flight. The guarded pointer is tested
    // after the await, before any member is touched.
    QPointer<SystemParameterScreenState> self(this);
    try {
        SystemParameterApi *api = SystemParameterApi::instance();
        auto listing = api->list();
        const QList<SystemParameterItem> items = co_await listing;
        if (!self)
            co_return;
        m_items = items;
        Q_EMIT itemsChanged();
    } catch (const MessageException &failure) {
        // m_items stays as it was, so a failed load keeps cards that were already shown.
        if (self)
            setErrorMessage(failure.message());
    }
}

QVariantList SystemParameterScreenState::items() const
{
    QVariantList cards;
    for (const SystemParameterItem &item : m_items) {
        const QString type = typeOf(item);
        const QString value = valueText(item);
        const bool text = type == QLatin1String("text");
        cards.append(QVariantMap {
                { QStringLiteral("key"), jsonTextOr(field(item, "key"), QString()) },
                { QStringLiteral("label"), labelOf(item) },
                { QStringLiteral("type"), type },
                { QStringLiteral("isBoolean"), type == QLatin1String("boolean") },
                { QStringLiteral("switchOn"), isOn(item) },
                { QStringLiteral("displayValue"), displayValue(item) },
                { QStringLiteral("fullText"), text && !value.trimmed().isEmpty() ? value : QString() },
                { QStringLiteral("description"), jsonTextOr(field(item, "description"), QString()) },
                { QStringLiteral("changeLine"), changeLine(item) },
        });
    }
    return cards;
}

QString SystemParameterScreenState::displayValue(const SystemParameterItem &item)
{
    const QString type = typeOf(item);
    const QString value = valueText(item);
    if (type == QLatin1String("version"))
        return value;
    if (type == QLatin1String("text"))
        return value.trimmed().isEmpty() ? QStringLiteral("–") : QString();
    // Trimming removes the space left when the unit or the value is empty: "7" with unit "hari"
    // reads "7 hari", and without a unit just "7".
    return (value + QLatin1Char(' ') + unitOf(item)).trimmed();
}

QString SystemParameterScreenState::changeLine(const SystemParameterItem &item)
{
    const QJsonValue updatedAt = field(item, "updated_at");
    if (!updatedAt.isString())
        return {};
    // A timestamp that cannot be parsed drops the whole line, including the name of who made the
    // change.
    const std::optional<QDateTime> when = parseIsoDateTime(updatedAt.toString());
    if (!when)
        return {};
    static const QLocale indonesian(QLocale::Indonesian, QLocale::Indonesia);
    QString line = QStringLiteral("Diubah ") + indonesian.toString(*when, QStringLiteral("d MMM yyyy HH:mm"));
    if (const std::optional<QString> who = jsonText(field(item, "updated_by")))
        line += QStringLiteral(" oleh ") + *who;
    return line;
}

// Hour and minute fall back independently, to 9 and 0: ":30" starts at 9:30 and "7:x" at 7:00.
// With no colon at all, minuteOk stays false and the minute is 0. Numbers that parse but lie
// outside the clock are left to clamped().
std::pair<int, int> SystemParameterScreenState::timeStart(const QVariant &value)
{
    const QStringList parts = jsonTextOr(QJsonValue::fromVariant(value), QString()).split(QLatin1Char(':'));
    bool hourOk = false;
    int hour = parts.value(0).trimmed().toInt(&hourOk);
    if (!hourOk)
        hour = 9;
    bool minuteOk = false;
    int minute = parts.size() > 1 ? parts.at(1).trimmed().toInt(&minuteOk) : 0;
    if (!minuteOk)
        minute = 0;
    const ClockTime start = ClockTime { hour, minute }.clamped();
    return { start.hour, start.minute };
}

QVariantMap SystemParameterScreenState::dialogFor(const SystemParameterItem &item)
{
    // Any type other than "text" or "version", including one this code does not know, is edited as
    // an integer.
    const QString type = typeOf(item);
    const QString kind = type == QLatin1String("text") || type == QLatin1String("version") ? type
                                                                                           : QStringLiteral("integer");
    const QString unit = unitOf(item);
    QString hint;
    if (kind == QLatin1String("text"))
        hint = jsonTextOr(field(item, "description"), QString());
    else if (kind == QLatin1String("version"))
        hint = QStringLiteral("1.0.15");
    const std::optional<QString> min = jsonText(field(item, "min"));
    const std::optional<QString> max = jsonText(field(item, "max"));
    QString range;
    // The range needs both limits; with only one of them the line stays empty. Limits 1 and 30
    // with unit "hari" give "Nilai 1 – 30 hari".
    if (min && max)
        range = (QStringLiteral("Nilai ") + *min + QStringLiteral(" – ") + *max + QLatin1Char(' ') + unit).trimmed();
    return {
        { QStringLiteral("title"), labelOf(item) },
        { QStringLiteral("text"), valueText(item) },
        { QStringLiteral("unit"), unit },
        { QStringLiteral("hint"), hint },
        { QStringLiteral("kind"), kind },
        { QStringLiteral("rangeLine"), range },
    };
}

std::optional<QJsonValue> SystemParameterScreenState::valueFromText(const SystemParameterItem &item, const QString &text)
{
    // The kind comes from dialogFor so that the text is read by the same rule the dialog was
    // opened with.
    const QString kind = dialogFor(item).value(QStringLiteral("kind")).toString();
    const QString trimmed = text.trimmed();
    // Text and version values are sent trimmed, and an empty one is a valid value. Only the
    // integer kind can be refused below.
    if (kind != QLatin1String("integer"))
        return QJsonValue(trimmed);
    if (trimmed.isEmpty())
        return std::nullopt;
    bool ok = false;
    // Parsed as a 64-bit decimal: " 12 " gives 12, while "1.5" or a number too large for 64 bits
    // gives nothing.
    const qint64 number = trimmed.toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    return QJsonValue(number);
}

// Returns a copy, so the result stays valid when a reply replaces m_items. With duplicate keys the
// first one wins.
std::optional<SystemParameterItem> SystemParameterScreenState::itemFor(const QString &key) const
{
    for (const SystemParameterItem &item : m_items) {
        if (jsonTextOr(field(item, "key"), QString()) == key)
            return item;
    }
    return std::nullopt;
}

void SystemParameterScreenState::edit(int index)
{
    // The index comes from QML and may be out of step with a list that has just been replaced.
    if (index < 0 || index >= m_items.size())
        return;
    const SystemParameterItem item = m_items.at(index);
    const QString type = typeOf(item);
    const QString key = jsonTextOr(field(item, "key"), QString());
    if (type == QLatin1String("boolean")) {
        // Sends the opposite of what the switch shows. A stored text "true" shows as off, so a tap
        // on it saves the boolean true.
        save(key, QJsonValue(!isOn(item)));
        return;
    }
    if (type == QLatin1String("time")) {
        const auto [hour, minute] = timeStart(item.value(QStringLiteral("value")));
        Q_EMIT timePickerRequested(key, labelOf(item), hour, minute);
        return;
    }
    Q_EMIT editDialogRequested(key, dialogFor(item));
}

void SystemParameterScreenState::pickTime(const QString &key, int hour, int minute)
{
    // Only the key's presence matters here; the item's old value plays no part in the new one.
    if (!itemFor(key))
        return;
    save(key, QJsonValue(ClockTime { hour, minute }.clamped().text()));
}

void SystemParameterScreenState::submitText(const QString &key, const QString &text)
{
    // The item is looked up afresh because its current type decides how the text is read.
    const std::optional<SystemParameterItem> item = itemFor(key);
    if (!item)
        return;
    const std::optional<QJsonValue> value = valueFromText(*item, text);
    if (!value)
        return;
    save(key, *value);
}

// Runs on after the caller has dropped the returned task, which is why key and value are taken by
// value. Failures are handled in here, as edit(), pickTime() and submitText() do not wait for the
// outcome.
QCoro::Task<> SystemParameterScreenState::save(QString key, QJsonValue value)
{
    QPointer<SystemParameterScreenState> self(this);
    try {
        SystemParameterApi *api = SystemParameterApi::instance();
        auto updating = api->update(key, value);
        const QList<SystemParameterItem> items = co_await updating;
        if (!self)
            co_return;
        self->m_items = items;
        Q_EMIT self->itemsChanged();
        ScreenMessages::plain(QString::fromUtf8(savedText));
    } catch (const MessageException &failure) {
        // m_items is left alone, so the card keeps the last value the service confirmed.
        if (self)
            ScreenMessages::plain(failure.message());
    }
}
