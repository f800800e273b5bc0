#pragma once

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

/// The selection of a master-detail layout, shared with the screen that owns
/// the layout. The layout writes every selection into it without notifying;
/// the owner reads `value` and calls `clear` when the item has gone (after a
/// reload, after leaving a group), and the layout then drops its selection.
///
/// `changed` is its only notification, so a QML binding on `value` sees
/// `clear` but not the selections the layout writes.
class MasterDetailController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant value READ value NOTIFY changed)
    Q_PROPERTY(bool hasValue READ hasValue NOTIFY changed)
public:
    explicit MasterDetailController(QObject* parent = nullptr);

    /// The selected item, or an invalid QVariant (undefined in QML) for none.
    QVariant value() const { return m_value; }
    bool hasValue() const { return isItem(m_value); }

    /// Forgets the held item and notifies; with none held, does nothing.
    Q_INVOKABLE void clear();

    /// Stores `value` without notifying anyone (the layout's selections).
    void setValueSilently(const QVariant& value);

    /// False for the "none" values QML may hand over (undefined, null).
    static bool isItem(const QVariant& value) { return value.isValid() && !value.isNull(); }

Q_SIGNALS:
    void changed();

private:
    QVariant m_value;
};
