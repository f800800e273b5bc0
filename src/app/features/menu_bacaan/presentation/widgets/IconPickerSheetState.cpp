/*
 * Offers a fixed palette of emoji as a list model and passes on one pick for each opening.
 * openFor() stores the current and default emoji and lowers m_answered; the pick methods check
 * their input and go through answer(), which raises it and emits picked(). It starts raised, so a
 * pick before the first opening is refused.
 */
#include "IconPickerSheetState.h"

#include "features/group/data/ReadingDayEmoji.h"

IconPickerSheetState::IconPickerSheetState(QObject *parent)
    : QAbstractListModel(parent)
    , m_recommended(reading_day_emoji::palette())
{
}

int IconPickerSheetState::rowCount(const QModelIndex &parent) const
{
    // The list is flat: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : int(m_recommended.size());
}

QVariant IconPickerSheetState::data(const QModelIndex &index, int role) const
{
    // Also rejects rows out of range, so at() below is given an existing row.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const QString &emoji = m_recommended.at(index.row());
    switch (role) {
    case EmojiRole:
    case Qt::DisplayRole:
        return emoji;
    case SelectedRole:
        // The exact text: "🕊" does not mark "🕊️".
        return emoji == m_current;
    default:
        return {};
    }
}

QHash<int, QByteArray> IconPickerSheetState::roleNames() const
{
    return { { EmojiRole, "emoji" }, { SelectedRole, "selected" } };
}

QString IconPickerSheetState::currentLabel() const
{
    return QStringLiteral("Sekarang: ") + m_current;
}

QString IconPickerSheetState::defaultButtonText() const
{
    return QStringLiteral("Kembalikan ke ikon default (") + m_default + QLatin1Char(')');
}

int IconPickerSheetState::currentRow() const
{
    return int(m_recommended.indexOf(m_current));
}

void IconPickerSheetState::openFor(const QString &currentEmoji, const QString &defaultEmoji, bool hasCustomIcon)
{
    // Taken before m_current changes, since currentRow() searches for it. Moving from row 2 to row
    // 5 refreshes the mark on both.
    const int before = currentRow();
    m_current = currentEmoji;
    m_default = defaultEmoji;
    m_hasCustomIcon = hasCustomIcon;
    m_answered = false;
    const int after = currentRow();
    for (int row : { before, after }) {
        if (row >= 0)
            Q_EMIT dataChanged(index(row), index(row), { SelectedRole });
    }
    Q_EMIT openedFor();
}

bool IconPickerSheetState::pickAt(int row)
{
    if (row < 0 || row >= m_recommended.size())
        return false;
    return answer(false, m_recommended.at(row));
}

bool IconPickerSheetState::pickEmoji(const QString &emoji)
{
    // Refused before answer() is reached, so the opening can still take a pick.
    if (emoji.isEmpty())
        return false;
    return answer(false, emoji);
}

bool IconPickerSheetState::pickDefault()
{
    if (!m_hasCustomIcon)
        return false;
    // The emoji is empty here, so receivers must check the flag first.
    return answer(true, QString());
}

bool IconPickerSheetState::answer(bool useDefault, const QString &emoji)
{
    if (m_answered)
        return false;
    // Raised before the signal, so a slot that picks again is refused.
    m_answered = true;
    Q_EMIT picked(useDefault, emoji);
    return true;
}
