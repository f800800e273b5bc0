#pragma once

#include "features/menu_bacaan/presentation/widgets/HtmlTextEditingController.h"

#include <QCoroTask>
#include <QObject>
#include <QQmlParserStatus>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

/// "Prolog Bacaan": the prologue of one day of the reading menu, written
/// with formatting and sent as the prologue rich text. The editor starts
/// from the day's stored prologue only when the day has one; "Simpan" sends
/// it and closes the page with true when the service answers 200. While a
/// save runs the page is covered, so it runs once at a time; the text is
/// never lost by a failed save.
class PrologBacaanPageState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    /// The day's `MenuReadingItem`, as the reading menu gave it.
    Q_PROPERTY(QVariantMap reading READ reading WRITE setReading NOTIFY readingChanged)
    /// The day has a prologue: the editor starts from its "prologue_text".
    Q_PROPERTY(bool hasPrologue READ hasPrologue WRITE setHasPrologue NOTIFY readingChanged)
    /// The day's menu text, shown above the editor.
    Q_PROPERTY(QString menuText READ menuText NOTIFY readingChanged)
    Q_PROPERTY(HtmlTextEditingController *editor READ editor CONSTANT)
    Q_PROPERTY(bool saving READ saving NOTIFY savingChanged)
public:
    static constexpr auto savedText = "Prolog berhasil disimpan";
    static constexpr auto statusFailedPrefix = "Gagal menyimpan prolog: ";
    static constexpr auto saveFailedPrefix = "Terjadi kesalahan saat menyimpan: ";

    explicit PrologBacaanPageState(QObject *parent = nullptr);

    QVariantMap reading() const { return m_reading; }
    void setReading(const QVariantMap &reading);
    bool hasPrologue() const { return m_hasPrologue; }
    void setHasPrologue(bool hasPrologue);
    QString menuText() const;
    HtmlTextEditingController *editor() const { return m_editor; }
    bool saving() const { return m_saving; }

    /// "Simpan": sends {"menu_id", "day", "prolog"}. Ignored while a save runs.
    Q_INVOKABLE void save();
    /// "Batalkan" and the back arrow: closes the page without an answer.
    Q_INVOKABLE void cancel();

    void classBegin() override {}
    /// The page is built with its arguments: the editor takes its text.
    void componentComplete() override;

Q_SIGNALS:
    void readingChanged();
    void savingChanged();

private:
    QCoro::Task<> runSave();
    void setSaving(bool saving);

    QVariantMap m_reading;
    bool m_hasPrologue = false;
    HtmlTextEditingController *m_editor;
    bool m_saving = false;
};
