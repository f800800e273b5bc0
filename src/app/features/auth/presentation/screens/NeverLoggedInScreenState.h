#pragma once

#include "core/utils/ScreenState.h"

#include <QJsonArray>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

/// The developers' list of accounts that were made but never signed in,
/// with the permanent deletion of such an account and its invitations.
class NeverLoggedInScreenState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    /// One entry per card: {"id", "name", "phone", "details", "question"}.
    Q_PROPERTY(QVariantList items READ items NOTIFY itemsChanged)
    Q_PROPERTY(QString header READ header NOTIFY itemsChanged)
public:
    static constexpr auto loadFailedText = "Gagal memuat data.";

    explicit NeverLoggedInScreenState(QObject *parent = nullptr);

    QVariantList items() const;
    QString header() const;

    /// Deletes the account of that id, after the confirmation said yes.
    Q_INVOKABLE void remove(const QString &id);
    QCoro::Task<> runRemove(QString id);

Q_SIGNALS:
    void itemsChanged();

protected:
    QCoro::Task<> load() override;

private:
    QJsonArray m_items;
};
