#pragma once

#include "core/theme/AppTheme.h"

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

/// Colours the group screens share beyond the theme's colour scheme (which
/// they read as `AppTheme.colors`): warnings, the accent of a quoted reply,
/// and the accents of member statistics. Each depends only on whether the
/// theme is dark.
namespace group_colors {

/// The theme's warning colour.
QColor warningColor(bool dark);
/// The accent of a quoted reply: on-navy in the dark theme, brand gold in the light one.
QColor replyAccentColor(bool dark, const BrandColors &brand);
QColor statAccentBlue(bool dark);
QColor statAccentTeal(bool dark);
QColor statAccentPurple(bool dark);

} // namespace group_colors

/// The group colours for QML, following the theme in force:
/// `GroupColors.warning`, `GroupColors.replyAccent`, `GroupColors.statBlue`...
class GroupColors : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    ORVELIA_APP_HOLDER(GroupColors)
    Q_PROPERTY(QColor warning READ warning NOTIFY changed)
    Q_PROPERTY(QColor replyAccent READ replyAccent NOTIFY changed)
    Q_PROPERTY(QColor statBlue READ statBlue NOTIFY changed)
    Q_PROPERTY(QColor statTeal READ statTeal NOTIFY changed)
    Q_PROPERTY(QColor statPurple READ statPurple NOTIFY changed)
public:
    explicit GroupColors(QObject *parent);

    QColor warning() const { return group_colors::warningColor(dark()); }
    QColor replyAccent() const;
    QColor statBlue() const { return group_colors::statAccentBlue(dark()); }
    QColor statTeal() const { return group_colors::statAccentTeal(dark()); }
    QColor statPurple() const { return group_colors::statAccentPurple(dark()); }

Q_SIGNALS:
    void changed();

private:
    bool dark() const;
};
