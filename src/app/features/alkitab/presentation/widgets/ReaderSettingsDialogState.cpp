/*
 * Keeps a working copy of the reader settings that the dialog's controls edit. The setters build a
 * changed copy and pass it to setWorking, which signals only when something differs; the notifier
 * is told nothing until save.
 */
#include "ReaderSettingsDialogState.h"

#include "core/theme/AppFonts.h"
#include "core/utils/AppScope.h"
#include "features/alkitab/presentation/providers/ReaderSettingsNotifier.h"

#include <algorithm>
#include <cmath>

namespace {

const QStringList families { QStringLiteral("Merriweather"), QStringLiteral("Lato"), QStringLiteral("Lora"),
                             QStringLiteral("Open Sans"), QStringLiteral("Roboto") };

// Written as alpha, red, green, blue; the leading FF makes each colour opaque.
constexpr QRgb swatches[] = { 0xFF1A1A1A, 0xFF424242, 0xFF5D4037, 0xFF1A2B4C, 0xFF1B5E20 };

} // namespace

ReaderSettingsDialogState::ReaderSettingsDialogState(QObject *parent)
    : ReaderSettingsDialogState(AppScope::current()->get<ReaderSettingsNotifier>(), parent)
{
}

// Reads the settings from the notifier at once, so it must not be null here; later it is held
// weakly, and save does nothing once it is gone.
ReaderSettingsDialogState::ReaderSettingsDialogState(ReaderSettingsNotifier *notifier, QObject *parent)
    : QObject(parent)
    , m_notifier(notifier)
    , m_working(notifier->settings())
{
}

QString ReaderSettingsDialogState::fontSizeLabel() const
{
    return QString::number(qRound(m_working.fontSize)) + QStringLiteral(" px");
}

QStringList ReaderSettingsDialogState::fontFamilies() const
{
    // The dialog shows each choice in its own family.
    for (const QString &family : families)
        AppFonts::use(family);
    return families;
}

QVariantList ReaderSettingsDialogState::colorSwatches() const
{
    QVariantList colors;
    for (QRgb swatch : swatches)
        colors.append(QColor::fromRgba(swatch));
    return colors;
}

void ReaderSettingsDialogState::setWorking(const ReaderSettings &settings)
{
    if (settings == m_working)
        return;
    m_working = settings;
    Q_EMIT changed();
}

void ReaderSettingsDialogState::setReadingMode(const QString &mode)
{
    if (mode != ReaderSettings::paragraphMode && mode != ReaderSettings::listMode)
        return;
    ReaderSettings next = m_working;
    next.readingMode = mode;
    setWorking(next);
}

void ReaderSettingsDialogState::setFontSize(double size)
{
    // NaN would pass through std::clamp unchanged, as its comparisons with the limits are false.
    if (!std::isfinite(size))
        return;
    // Rounds before limiting: 15.6 becomes 16, 11.2 becomes 11 and then 12, and 40 becomes 32.
    setWorking(m_working.copyWith(std::clamp(std::round(size), minimumFontSize, maximumFontSize)));
}

void ReaderSettingsDialogState::setFontFamily(const QString &family)
{
    if (!families.contains(family))
        return;
    ReaderSettings next = m_working;
    next.fontFamily = family;
    setWorking(next);
}

void ReaderSettingsDialogState::setFontColor(const QColor &color)
{
    ReaderSettings next = m_working;
    next.fontColor = color.rgba();
    setWorking(next);
}

void ReaderSettingsDialogState::reset()
{
    setWorking(ReaderSettings::defaults());
}

void ReaderSettingsDialogState::save()
{
    if (m_notifier)
        m_notifier->saveSettings(m_working);
}
