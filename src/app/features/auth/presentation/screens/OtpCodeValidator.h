#pragma once

#include <QValidator>
#include <QtQml/qqmlregistration.h>

/// The OTP code field's filter: keeps the digits of whatever is typed or
/// pasted, at most four, and drops every other character as it comes.
class OtpCodeValidator : public QValidator
{
    Q_OBJECT
    QML_ELEMENT
public:
    using QValidator::QValidator;

    State validate(QString &input, int &position) const override;
};
