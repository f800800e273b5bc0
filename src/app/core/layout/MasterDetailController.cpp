/*
 * Holds one selected value, storing undefined and null alike as an invalid QVariant, and emits
 * changed only from clear.
 */
#include "MasterDetailController.h"

MasterDetailController::MasterDetailController(QObject* parent)
    : QObject(parent)
{
}

void MasterDetailController::clear()
{
    if (!isItem(m_value))
        return;
    m_value = QVariant();
    Q_EMIT changed();
}

void MasterDetailController::setValueSilently(const QVariant& value)
{
    m_value = isItem(value) ? value : QVariant();
}
