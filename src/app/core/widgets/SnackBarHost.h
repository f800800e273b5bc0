#pragma once

#include "core/utils/AppScope.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QQueue>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <optional>

/// The app's snack-bar host: a queue of short messages shown one at a time at
/// the bottom of the root window. Code inside and outside screens posts here;
/// the root's SnackBarView attaches itself and shows `current`. Without an
/// attached view the host has no current state and refuses messages.
class SnackBarHost : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    ORVELIA_APP_HOLDER(SnackBarHost)
    Q_PROPERTY(bool showing READ showing NOTIFY currentChanged)
    Q_PROPERTY(QString text READ text NOTIFY currentChanged)
    Q_PROPERTY(bool floating READ floating NOTIFY currentChanged)
    Q_PROPERTY(QColor backgroundColor READ backgroundColor NOTIFY currentChanged)
    Q_PROPERTY(QColor textColor READ textColor NOTIFY currentChanged)
    Q_PROPERTY(bool bold READ bold NOTIFY currentChanged)
    /// How high a strip of the window's bottom edge, across its whole width,
    /// the message showing now covers (0 for none or a floating one): the
    /// navigation beside the pages keeps its entries above it. The view
    /// reports it.
    Q_PROPERTY(qreal coveredHeight READ coveredHeight WRITE setCoveredHeight NOTIFY coveredHeightChanged)
public:
    static constexpr int defaultDurationMs = 4000;

    struct Message
    {
        QString text;
        int durationMs = defaultDurationMs;
        bool floating = false;
        /// Invalid colours take the theme's snack-bar colours.
        QColor backgroundColor;
        QColor textColor;
        /// Bold text (weight 700) instead of the theme's regular weight.
        bool bold = false;
    };

    // No default for the parent: Qt 6.4 builds a QML singleton with a
    // default constructor when there is one, and would bypass the scope.
    explicit SnackBarHost(QObject *parent);

    Q_INVOKABLE bool hasCurrentState() const { return !m_view.isNull(); }
    Q_INVOKABLE void attachView(QObject *view);

    /// Queues a message behind the one showing. False without a current state.
    bool show(const Message &message);
    Q_INVOKABLE bool show(const QString &text)
    {
        Message message;
        message.text = text;
        return show(message);
    }
    /// Hides the message showing now; the next queued one follows.
    Q_INVOKABLE void hideCurrent();
    /// Hides the message showing now and drops the queue.
    Q_INVOKABLE void clear();

    bool showing() const { return m_current.has_value(); }
    QString text() const { return m_current ? m_current->text : QString(); }
    bool floating() const { return m_current && m_current->floating; }
    QColor backgroundColor() const { return m_current ? m_current->backgroundColor : QColor(); }
    /// The message's text colour; for a message with only a background of
    /// its own, white or black at 87 %, whichever reads on it; invalid for
    /// the theme's own.
    QColor textColor() const;
    bool bold() const { return m_current && m_current->bold; }
    qsizetype queuedCount() const { return m_queue.size(); }
    qreal coveredHeight() const { return m_coveredHeight; }
    void setCoveredHeight(qreal height);

Q_SIGNALS:
    void currentChanged();
    void coveredHeightChanged();

private:
    void showNext();

    QPointer<QObject> m_view;
    std::optional<Message> m_current;
    QQueue<Message> m_queue;
    QTimer m_timer;
    qreal m_coveredHeight = 0;
};
