#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

/// How wide a page's content may grow: forms (480, a centred card on wide
/// windows), ordinary content (760) and wide pages (1080).
class PageWidth : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    enum Value { Form, Content, Wide };
    Q_ENUM(Value)

    using QObject::QObject;

    Q_INVOKABLE static double maxWidth(PageWidth::Value width);
};
