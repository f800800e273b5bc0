#pragma once

#include "core/utils/ScreenState.h"
#include "features/system_parameter/data/SystemParameterApi.h"

#include <QJsonValue>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <utility>

/// The developers' system parameters: one card per parameter, and each
/// change sent at once. A boolean flips with one tap; a time is picked with
/// the shared 24-hour picker; an integer, a text or a version is typed into
/// a small dialog. The service's answer to every change replaces the whole
/// list. The screen checks no role: the service refuses everyone but
/// developers, and its message is shown.
class SystemParameterScreenState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    /// One map per card: "key", "label", "type", "isBoolean", "switchOn",
    /// "displayValue", "fullText", "description", "changeLine".
    Q_PROPERTY(QVariantList items READ items NOTIFY itemsChanged)
public:
    static constexpr auto introText
            = "Pengaturan ini berlaku untuk seluruh sistem. Ketuk parameter untuk mengubah nilainya.";
    static constexpr auto savedText = "Parameter disimpan.";

    explicit SystemParameterScreenState(QObject *parent = nullptr);

    QVariantList items() const;

    /// The card's tap (and the switch of a boolean): a boolean is saved
    /// flipped at once; a time asks for `timePickerRequested`; the other
    /// types ask for `editDialogRequested`.
    Q_INVOKABLE void edit(int index);
    /// The time picker confirmed `hour`:`minute` for the parameter `key`.
    /// Dialogs go by key, never by place: the list may have loaded anew
    /// while one was open. A key no longer listed saves nothing.
    Q_INVOKABLE void pickTime(const QString &key, int hour, int minute);
    /// The edit dialog's "Simpan" with the field's text for the parameter `key`.
    Q_INVOKABLE void submitText(const QString &key, const QString &text);

    /// The short value of a card.
    static QString displayValue(const SystemParameterItem &item);
    /// "Diubah <d MMM yyyy HH:mm> oleh <who>", empty without a readable "updated_at".
    static QString changeLine(const SystemParameterItem &item);
    /// Where the time picker starts for a stored value: "7:5" is 07:05,
    /// "7" is 07:00, anything unreadable 09:00.
    static std::pair<int, int> timeStart(const QVariant &value);
    /// What the edit dialog shows for an item: "title", "text", "unit",
    /// "hint", "kind" ("text", "version" or "integer") and "rangeLine".
    static QVariantMap dialogFor(const SystemParameterItem &item);
    /// The value a typed text stands for, by the item's type; nothing when
    /// an integer field is empty or not a number.
    static std::optional<QJsonValue> valueFromText(const SystemParameterItem &item, const QString &text);

    QCoro::Task<> save(QString key, QJsonValue value);

Q_SIGNALS:
    void itemsChanged();
    void timePickerRequested(const QString &key, const QString &title, int hour, int minute);
    void editDialogRequested(const QString &key, const QVariantMap &dialog);

protected:
    QCoro::Task<> load() override;

private:
    std::optional<SystemParameterItem> itemFor(const QString &key) const;

    QList<SystemParameterItem> m_items;
};
