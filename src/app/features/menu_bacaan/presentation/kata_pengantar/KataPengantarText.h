#pragma once

#include <QString>
#include <QValidator>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

/// How the introduction texts ("Kata Pengantar") of the reading menu are
/// shown and entered: the plain preview of a formatted text, the schedule
/// label of a card and the rules of the editor's fields.
namespace kata_pengantar {

/// The only reading menu the client edits.
constexpr int menuId = 1;
/// The emoji of a text without an icon of its own.
constexpr auto defaultIcon = "\U0001F4D6";
constexpr int maxTitleLength = 150;
constexpr int minDaysBefore = 1;
constexpr int maxDaysBefore = 30;

/// A plain preview of a stored formatted text: every tag ("<" to the next
/// ">") and every entity ("&" to the next ";") becomes one space, and white
/// space at both ends goes; runs of spaces and line breaks inside stay.
QString stripHtmlTags(const QString &html);

/// Whether the schedule field may hold `text`: empty, or digits only that
/// make a whole number from 1 to 30 ("05" is 5; "0", "31" and "1a" are not).
bool acceptsDaysBefore(const QString &text);

/// The schedule of a record as the field shows it: "days_before" as decimal
/// text; empty when the record has no whole number there.
QString daysBeforeText(const QVariantMap &item);

/// The label on a card's top border: "H-7 Sebelum Mulai"; a record without a
/// schedule shows "Jadwal belum diatur".
QString scheduleLabel(const QVariantMap &item);

/// The emoji of a record: its "icon" when not blank, else the open book.
QString itemEmoji(const QVariantMap &item);

} // namespace kata_pengantar

/// The schedule field's validator: an edit stands only when the resulting
/// text is empty or a whole number from 1 to 30; any other edit is refused
/// and the field keeps what it had.
class DaysBeforeValidator : public QValidator
{
    Q_OBJECT
    QML_ELEMENT
public:
    explicit DaysBeforeValidator(QObject *parent = nullptr);
    State validate(QString &input, int &pos) const override;
};
