#pragma once

#include <QHash>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

/// Finds the places of a QML file where text could be drawn as markup: a
/// `Text` or `Label` without `textFormat: Text.PlainText`; a control whose
/// style draws its `text` (or `title`) as markup, given anything but a
/// string literal and no content item of its own; an attached `ToolTip.text`
/// that is not a string literal. Each finding reads "<line>: <what>".
///
/// It reads QML as this module writes it: one element or property per line,
/// or a whole element on one line with `;` between its properties.
class QmlMarkupCheck
{
public:
    static QStringList findings(const QString &source)
    {
        QmlMarkupCheck check;
        const QStringList lines = source.split(QLatin1Char('\n'));
        for (int i = 0; i < lines.size(); ++i)
            check.readLine(lines.at(i), i + 1);
        return check.m_findings;
    }

private:
    struct Frame
    {
        QString type; // empty for a block of script
        int line = 0;
        QHash<QString, QString> bindings;
    };

    static bool isStringLiteral(const QString &value)
    {
        static const QRegularExpression literal(QString::fromUtf8(R"re(^("([^"\\]|\\.)*"|'([^'\\]|\\.)*')$)re"));
        return literal.match(value.trimmed()).hasMatch();
    }

    /// The line without its comment, string contents blanked out, so that
    /// braces and semicolons in texts count for nothing.
    static QString blanked(const QString &line)
    {
        QString out = line;
        QChar quote;
        for (int i = 0; i < out.size(); ++i) {
            const QChar c = out.at(i);
            if (!quote.isNull()) {
                if (c == QLatin1Char('\\') && i + 1 < out.size()) {
                    out[i] = out[i + 1] = QLatin1Char('x');
                    ++i;
                } else if (c == quote) {
                    quote = QChar();
                } else {
                    out[i] = QLatin1Char('x');
                }
            } else if (c == QLatin1Char('"') || c == QLatin1Char('\'') || c == QLatin1Char('`')) {
                quote = c;
            } else if (c == QLatin1Char('/') && i + 1 < out.size() && out.at(i + 1) == QLatin1Char('/')) {
                return out.left(i);
            }
        }
        return out;
    }

    void bind(const QString &statement, const QString &original)
    {
        static const QRegularExpression binding(QString::fromUtf8(R"(^\s*([A-Za-z_][\w.]*)\s*:(?!:)\s*(.*)$)"));
        const QRegularExpressionMatch match = binding.match(statement);
        if (!match.hasMatch() || m_stack.isEmpty() || m_stack.last().type.isEmpty())
            return;
        // The value as written (strings intact), from the same place of the line.
        const QString value = original.mid(match.capturedStart(2), match.capturedLength(2)).trimmed();
        m_stack.last().bindings.insert(match.captured(1), value);
    }

    void close(int line)
    {
        if (m_stack.isEmpty())
            return;
        const Frame frame = m_stack.takeLast();
        Q_UNUSED(line);
        judge(frame);
    }

    void judge(const Frame &frame)
    {
        static const QStringList plainTexts { QStringLiteral("Text"), QStringLiteral("Label") };
        // Controls whose style draws `text` with its own label in automatic format.
        static const QStringList styleDrawn {
            QStringLiteral("Button"),      QStringLiteral("ToolButton"),     QStringLiteral("RoundButton"),
            QStringLiteral("DelayButton"), QStringLiteral("ItemDelegate"),   QStringLiteral("CheckBox"),
            QStringLiteral("CheckDelegate"), QStringLiteral("RadioButton"),  QStringLiteral("RadioDelegate"),
            QStringLiteral("Switch"),      QStringLiteral("SwitchDelegate"), QStringLiteral("SwipeDelegate"),
            QStringLiteral("TabButton"),   QStringLiteral("MenuItem"),       QStringLiteral("MenuBarItem"),
            QStringLiteral("ToolTip"),
            // The module's own flat button keeps the style's label.
            QStringLiteral("TextButton"),
        };
        static const QStringList titled { QStringLiteral("Dialog"), QStringLiteral("GroupBox") };

        const auto report = [&](const QString &what) {
            m_findings.append(QStringLiteral("%1: %2 %3").arg(frame.line).arg(frame.type, what));
        };
        if (plainTexts.contains(frame.type)
            && frame.bindings.value(QStringLiteral("textFormat")) != QLatin1String("Text.PlainText"))
            report(QStringLiteral("without textFormat: Text.PlainText"));
        if (styleDrawn.contains(frame.type) && frame.bindings.contains(QStringLiteral("text"))
            && !isStringLiteral(frame.bindings.value(QStringLiteral("text")))
            && !frame.bindings.contains(QStringLiteral("contentItem")))
            report(QStringLiteral("draws a bound text with the style's label; give it a plain contentItem"));
        if (titled.contains(frame.type) && frame.bindings.contains(QStringLiteral("title"))
            && !isStringLiteral(frame.bindings.value(QStringLiteral("title")))
            && !frame.bindings.contains(QStringLiteral("header")) && !frame.bindings.contains(QStringLiteral("label")))
            report(QStringLiteral("draws a bound title with the style's label"));
        if (frame.bindings.contains(QStringLiteral("ToolTip.text"))
            && !isStringLiteral(frame.bindings.value(QStringLiteral("ToolTip.text"))))
            report(QStringLiteral("has a bound ToolTip.text; use AppToolTip"));
    }

    void readLine(const QString &original, int number)
    {
        static const QRegularExpression opener(
                QString::fromUtf8(R"(^\s*(?:([A-Za-z_][\w.]*)\s*:\s*)?([A-Z][\w]*(?:\.[A-Z]\w*)*)\s*\{)"));
        const QString line = blanked(original);
        int from = 0;
        const QRegularExpressionMatch element = opener.match(line);
        if (element.hasMatch()) {
            // `contentItem: Label {` binds a property of the enclosing element.
            if (!element.captured(1).isEmpty() && !m_stack.isEmpty() && !m_stack.last().type.isEmpty())
                m_stack.last().bindings.insert(element.captured(1), element.captured(2));
            m_stack.append(Frame { element.captured(2), number, {} });
            from = element.capturedEnd(0);
        } else if (!m_stack.isEmpty() && !m_stack.last().type.isEmpty()) {
            // A property of the current element; its value may open a block of script.
            const int end = line.indexOf(QLatin1Char('{'));
            bind(end < 0 ? line : line.left(end), original);
        }

        // The rest of the line: properties of a one-line element, then braces.
        int start = from;
        for (int i = from; i <= line.size(); ++i) {
            const QChar c = i < line.size() ? line.at(i) : QChar(QLatin1Char(';'));
            if (c == QLatin1Char(';') || c == QLatin1Char('}') || c == QLatin1Char('{')) {
                if (from > 0 && start < i)
                    bind(line.mid(start, i - start), original.mid(start, i - start));
                start = i + 1;
            }
            if (c == QLatin1Char('{') && i >= from)
                m_stack.append(Frame { QString(), number, {} });
            else if (c == QLatin1Char('}'))
                close(number);
        }
    }

    QList<Frame> m_stack;
    QStringList m_findings;
};
