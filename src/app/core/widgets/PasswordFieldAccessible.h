#pragma once

#include <QAccessibleObject>

class QQuickItem;

/// What screen readers are told about a text field of the app (a text input
/// with an `accessibleName` property): its name, its role and states with
/// `passwordEdit` while the text is hidden, and as value only the text as
/// drawn (the bullets while hidden). A hidden password never leaves through
/// the accessibility interface, and there is no text interface to read it
/// character by character.
///
/// Qt Quick's own interface drops a password field's name and hands its
/// clear text to any reader; `install()` puts this one in its place.
class PasswordFieldAccessible : public QAccessibleObject
{
public:
    explicit PasswordFieldAccessible(QQuickItem *field);

    /// Registers the interface for password fields. Must run before Qt
    /// Quick registers its own (before any QML is loaded); once is enough.
    static void install();
    /// Whether `object` gets this interface: a text input that declares
    /// `accessibleName`, whatever its echo mode at the time of asking.
    static bool serves(QObject *object);

    QWindow *window() const override;
    QAccessibleInterface *parent() const override;
    QAccessibleInterface *child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    QAccessibleInterface *focusChild() const override;
    QString text(QAccessible::Text type) const override;
    void setText(QAccessible::Text type, const QString &text) override;
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;

private:
    QQuickItem *field() const;
    QList<QAccessibleInterface *> children() const;
    bool hidesText() const;
};
