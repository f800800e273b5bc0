/*
 * Holds the process-wide configuration as a static key-value table, filled from the text of an
 * .env file. Loading turns each usable line into an entry and sets the loaded flag last; the named
 * getters then go through one lookup that throws while that flag is unset. A getter falls back to
 * its default when its key is absent, so loading has to come first even where defaults would do.
 */
#include "AppEnv.h"

#include <QFile>

QHash<QString, QString> AppEnv::s_values;
bool AppEnv::s_loaded = false;

NotInitializedError::NotInitializedError()
    : std::logic_error("The configuration (.env) must be loaded before it is read")
{
}

EnvLoadError::EnvLoadError(const QString &message)
    : std::runtime_error(message.toStdString())
{
}

QString AppEnv::defaultWebBaseUrl()
{
    return QStringLiteral(ORVELIA_WEB_BASE_URL);
}

void AppEnv::load(const QString &path)
{
    // Cleared before the file is touched, so a failed load leaves the configuration unloaded
    // instead of keeping the previous values.
    s_values.clear();
    s_loaded = false;
    QFile file(path);
    if (!file.exists())
        throw EnvLoadError(QStringLiteral("The configuration file %1 is missing").arg(path));
    if (!file.open(QIODevice::ReadOnly))
        throw EnvLoadError(QStringLiteral("The configuration file %1 cannot be read: %2")
                               .arg(path, file.errorString()));
    const QByteArray content = file.readAll();
    // Only a file of zero bytes is refused; one holding just comments loads, and the defaults
    // apply.
    if (content.isEmpty())
        throw EnvLoadError(QStringLiteral("The configuration file %1 is empty").arg(path));
    loadFromText(QString::fromUtf8(content));
}

namespace {

// Quotes count only when the same mark opens and closes the value, and what they enclose is kept
// as it is, spaces and " #" included. The size check keeps a lone quote mark from matching itself.
QString unquote(QString value)
{
    value = value.trimmed();
    if (value.size() >= 2) {
        const QChar first = value.front();
        if ((first == u'"' || first == u'\'') && value.back() == first)
            return value.mid(1, value.size() - 2);
    }
    // An unquoted value ends where a comment starts.
    const qsizetype comment = value.indexOf(QLatin1String(" #"));
    // The space is part of the mark: "a#b # note" is cut at index 3 and gives "a#b".
    if (comment >= 0)
        value.truncate(comment);
    return value.trimmed();
}

} // namespace

void AppEnv::loadFromText(const QString &text)
{
    s_values.clear();
    const auto lines = QStringView(text).split(u'\n');
    for (QStringView line : lines) {
        // Trimming also drops the carriage return of files with Windows line ends.
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u"export "))
            line = line.mid(7).trimmed();
        const qsizetype equals = line.indexOf(u'=');
        // Skips lines without "=" and lines that begin with it. The first "=" divides, so a value
        // may contain more of them.
        if (equals <= 0)
            continue;
        const QString key = line.left(equals).trimmed().toString();
        if (key.isEmpty())
            continue;
        // A key given twice keeps its last value.
        s_values.insert(key, unquote(line.mid(equals + 1).toString()));
    }
    s_loaded = true;
}

void AppEnv::reset()
{
    s_values.clear();
    s_loaded = false;
}

bool AppEnv::isLoaded()
{
    return s_loaded;
}

std::optional<QString> AppEnv::_get(const QString &key)
{
    if (!s_loaded)
        throw NotInitializedError();
    const auto it = s_values.constFind(key);
    if (it == s_values.cend())
        return std::nullopt;
    return *it;
}

// The fallback stands in for an absent key only; a key present with nothing after "=" yields an
// empty string.
QString AppEnv::valueOr(const char *key, const QString &fallback)
{
    return _get(QLatin1String(key)).value_or(fallback);
}

QString AppEnv::apiBaseUrl()
{
    return valueOr("API_BASE_URL", QLatin1String(defaultApiBaseUrl));
}

QString AppEnv::webBaseUrl()
{
    return valueOr("WEB_BASE_URL", defaultWebBaseUrl());
}

QString AppEnv::pinnedCertSha256()
{
    return valueOr("PINNED_CERT_SHA256", QString());
}

QString AppEnv::reverbAppKey()
{
    return valueOr("REVERB_APP_KEY", QLatin1String(defaultReverbAppKey));
}

QString AppEnv::reverbHost()
{
    return valueOr("REVERB_HOST", QLatin1String(defaultReverbHost));
}

int AppEnv::reverbPort()
{
    bool ok = false;
    const int port = valueOr("REVERB_PORT", QString::number(defaultReverbPort)).toInt(&ok, 10);
    // Text that is not a decimal integer, an empty value included, gives the default port.
    return ok ? port : defaultReverbPort;
}

QString AppEnv::reverbScheme()
{
    return valueOr("REVERB_SCHEME", QLatin1String(defaultReverbScheme));
}
