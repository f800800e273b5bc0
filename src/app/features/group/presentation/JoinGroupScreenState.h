#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

/// The join screen: a typed join code leads to its preview, which takes the
/// join screen's place; anything that is not a code is refused with a notice
/// and the typed text stays.
class JoinGroupScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int maxCodeLength READ maxCodeLength CONSTANT)
public:
    static constexpr auto invalidCodeText = "Kode gabung tidak valid. Kode terdiri dari 8 huruf/angka.";
    /// The field takes no more characters than a code in display form ("XXXX-XXXX").
    static constexpr int maxLength = 9;

    explicit JoinGroupScreenState(QObject *parent = nullptr);

    int maxCodeLength() const { return maxLength; }

    /// "Lanjut" and Enter in the field. True when the preview was opened.
    Q_INVOKABLE bool openCode(const QString &text);

    /// The join screen's page, opened without properties.
    static QUrl pageUrl();
    /// The page of the preview, opened with the property "code".
    static QUrl detailPageUrl();
};
