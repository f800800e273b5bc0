/*
 * Stands in for a text field in Qt's accessibility tree, reading the field's state afresh on each
 * query instead of storing it. A factory registered at application start creates the interface for
 * objects that serves() accepts. Navigation skips items without an interface in both directions:
 * children() looks down through them and parent() climbs past them. Properties of the text input
 * are read by name, so one that is missing yields an empty or false value.
 */
#include "PasswordFieldAccessible.h"

#include <QCoreApplication>
#include <QQuickItem>
#include <QQuickWindow>

namespace {

// TextInput.Password and TextInput.PasswordEchoOnEdit.
bool isPasswordEcho(int echoMode)
{
    return echoMode == 2 || echoMode == 3;
}

// The class name argument is ignored; the object itself decides. Returning null leaves the object
// to other factories. The cast is valid because serves() accepts only text inputs, which are
// QQuickItems, and Qt takes ownership of the new interface.
QAccessibleInterface *factory(const QString &, QObject *object)
{
    if (!PasswordFieldAccessible::serves(object))
        return nullptr;
    return new PasswordFieldAccessible(static_cast<QQuickItem *>(object));
}

/// The accessible items below `item`, looking through the items that have
/// no interface of their own.
void collect(QQuickItem *item, QList<QAccessibleInterface *> &found)
{
    const QList<QQuickItem *> children = item->childItems();
    for (QQuickItem *child : children) {
        // A hidden item is skipped with its whole subtree. An item that has an interface ends the
        // descent, since what lies below it is its own to report.
        if (!child->isVisible())
            continue;
        if (QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(child))
            found.append(accessible);
        else
            collect(child, found);
    }
}

} // namespace

PasswordFieldAccessible::PasswordFieldAccessible(QQuickItem *field)
    : QAccessibleObject(field)
{
}

void PasswordFieldAccessible::install()
{
    // The static initialiser runs once, so repeated calls do not register the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    Q_UNUSED(installed);
}

bool PasswordFieldAccessible::serves(QObject *object)
{
    // Asked while the field is being made, before its properties are set:
    // the declared name property marks the app's fields.
    return object && object->inherits("QQuickTextInput")
        && object->metaObject()->indexOfProperty("accessibleName") >= 0;
}

QQuickItem *PasswordFieldAccessible::field() const
{
    return static_cast<QQuickItem *>(object());
}

bool PasswordFieldAccessible::hidesText() const
{
    // Read at each call because the echo mode can change while the interface lives, for example
    // when the user reveals the password.
    return isPasswordEcho(field()->property("echoMode").toInt());
}

QWindow *PasswordFieldAccessible::window() const
{
    return field()->window();
}

QAccessibleInterface *PasswordFieldAccessible::parent() const
{
    // The window's content item is not asked for an interface; reaching it ends the climb and the
    // window itself becomes the parent. A field outside any window may have no parent.
    QQuickWindow *window = field()->window();
    const QQuickItem *top = window ? window->contentItem() : nullptr;
    for (QQuickItem *item = field()->parentItem(); item && item != top; item = item->parentItem()) {
        if (QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(item))
            return accessible;
    }
    return window ? QAccessible::queryAccessibleInterface(window) : nullptr;
}

QList<QAccessibleInterface *> PasswordFieldAccessible::children() const
{
    QList<QAccessibleInterface *> found;
    collect(field(), found);
    return found;
}

QAccessibleInterface *PasswordFieldAccessible::child(int index) const
{
    // value() gives null for an index out of range, where at() would assert.
    return children().value(index);
}

int PasswordFieldAccessible::childCount() const
{
    return int(children().size());
}

int PasswordFieldAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    // Comparing pointers works because Qt caches one interface per object, so a new query returns
    // the same pointers. A stranger gives -1.
    return int(children().indexOf(const_cast<QAccessibleInterface *>(child)));
}

QAccessibleInterface *PasswordFieldAccessible::childAt(int x, int y) const
{
    // The point is in screen coordinates, as rect() is. Where children overlap, the first in child
    // order wins; a point on the field alone gives null.
    const QList<QAccessibleInterface *> found = children();
    for (QAccessibleInterface *child : found) {
        if (child->rect().contains(x, y))
            return child;
    }
    return nullptr;
}

QAccessibleInterface *PasswordFieldAccessible::focusChild() const
{
    const QList<QAccessibleInterface *> found = children();
    for (QAccessibleInterface *child : found) {
        if (child->state().focused)
            return child;
    }
    return nullptr;
}

QString PasswordFieldAccessible::text(QAccessible::Text type) const
{
    switch (type) {
    case QAccessible::Name:
        return field()->property("accessibleName").toString();
    case QAccessible::Description:
        return field()->property("placeholderText").toString();
    case QAccessible::Value:
        // What the screen shows: the bullets while hidden, the text once shown.
        return field()->property("displayText").toString();
    default:
        return {};
    }
}

void PasswordFieldAccessible::setText(QAccessible::Text type, const QString &text)
{
    // Writing is allowed even while the text is hidden, so assistive tools can fill in a password
    // without being able to read it. Names and descriptions cannot be set.
    if (type == QAccessible::Value && !field()->property("readOnly").toBool())
        field()->setProperty("text", text);
}

QRect PasswordFieldAccessible::rect() const
{
    QQuickItem *item = field();
    QQuickWindow *window = item->window();
    if (!window)
        return {};
    // Mapping the whole rectangle, not just its corner, carries any scaling of the parents into
    // the reported size.
    const QRectF scene = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    return QRect(window->mapToGlobal(scene.topLeft().toPoint()), scene.size().toSize());
}

QAccessible::Role PasswordFieldAccessible::role() const
{
    return QAccessible::EditableText;
}

QAccessible::State PasswordFieldAccessible::state() const
{
    QQuickItem *item = field();
    QAccessible::State state;
    state.focusable = item->activeFocusOnTab();
    state.focused = item->hasActiveFocus();
    // This flag is what tells a password field apart, as role() is the same for hidden and visible
    // text.
    state.passwordEdit = hidesText();
    state.readOnly = item->property("readOnly").toBool();
    state.editable = !state.readOnly;
    state.disabled = !item->isEnabled();
    state.invisible = !item->isVisible();
    return state;
}

// Before any window exists, so before Qt Quick registers its interfaces.
static void installPasswordFieldAccessible()
{
    PasswordFieldAccessible::install();
}
// Qt calls the function from the QCoreApplication constructor, so no other code has to.
Q_COREAPP_STARTUP_FUNCTION(installPasswordFieldAccessible)
