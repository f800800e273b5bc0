#pragma once

#include "features/alkitab/presentation/providers/ReaderSettings.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class ReaderSettingsNotifier;

/// The working values of the reader settings dialog ("Pengaturan Membaca"):
/// copied from the settings in force when the dialog opens, changed by its
/// controls, and written back only by `save` ("Simpan"). Closing without
/// saving ("Batal", the close button) simply drops this object.
class ReaderSettingsDialogState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString readingMode READ readingMode WRITE setReadingMode NOTIFY changed)
    Q_PROPERTY(double fontSize READ fontSize WRITE setFontSize NOTIFY changed)
    Q_PROPERTY(QString fontFamily READ fontFamily WRITE setFontFamily NOTIFY changed)
    Q_PROPERTY(QColor fontColor READ fontColor WRITE setFontColor NOTIFY changed)
    Q_PROPERTY(QString fontSizeLabel READ fontSizeLabel NOTIFY changed)
    Q_PROPERTY(QStringList fontFamilies READ fontFamilies CONSTANT)
    Q_PROPERTY(QVariantList colorSwatches READ colorSwatches CONSTANT)
public:
    static constexpr double minimumFontSize = 12;
    static constexpr double maximumFontSize = 32;

    /// Reads the settings in force from the app-wide holder.
    explicit ReaderSettingsDialogState(QObject *parent = nullptr);
    ReaderSettingsDialogState(ReaderSettingsNotifier *notifier, QObject *parent);

    QString readingMode() const { return m_working.readingMode; }
    double fontSize() const { return m_working.fontSize; }
    QString fontFamily() const { return m_working.fontFamily; }
    QColor fontColor() const { return QColor::fromRgba(m_working.fontColor); }
    /// The size rounded to a whole number, then " px".
    QString fontSizeLabel() const;
    QStringList fontFamilies() const;
    /// The text colours offered, in their order.
    QVariantList colorSwatches() const;

    /// "paragraph" or "list"; anything else is ignored.
    void setReadingMode(const QString &mode);
    /// Kept within 12 to 32, in whole steps.
    void setFontSize(double size);
    /// One of `fontFamilies`; anything else is ignored.
    void setFontFamily(const QString &family);
    void setFontColor(const QColor &color);

    const ReaderSettings &working() const { return m_working; }

    /// Back to the defaults, without saving or closing ("Reset").
    Q_INVOKABLE void reset();
    /// Puts the working values in force and stores them ("Simpan").
    Q_INVOKABLE void save();

Q_SIGNALS:
    void changed();

private:
    void setWorking(const ReaderSettings &settings);

    QPointer<ReaderSettingsNotifier> m_notifier;
    ReaderSettings m_working;
};
