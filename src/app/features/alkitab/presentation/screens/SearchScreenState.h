#pragma once

#include "core/utils/ScreenState.h"

#include <QCoroTask>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class AlkitabNotifier;
class SearchNotifier;

/// The verse search page: what its body shows of the app's search state,
/// the result rows with the names of the reader's books, and opening a
/// result in the reader. The page owns only its field's text; the search
/// itself (query, results, error) outlives the page.
class SearchScreenState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Body body READ body NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY changed)
    Q_PROPERTY(QVariantList results READ results NOTIFY changed)
public:
    /// What fills the body, in the order it is chosen.
    enum Body { Loading, Error, Empty, Results };
    Q_ENUM(Body)

    explicit SearchScreenState(QObject *parent = nullptr);

    Body body() const;
    QString errorText() const;
    /// "Ayat tidak ditemukan." while the field holds non-blank text.
    QString emptyText() const;
    /// One map per verse, in reply order: "title" ("<book> <chapter>:<verse>") and "text".
    QVariantList results() const { return m_rows; }

    /// Every edit of the field, with its whole text.
    Q_INVOKABLE void edit(const QString &text);
    /// Enter in the field or the round button.
    Q_INVOKABLE void search();
    /// A tap on result row `index`.
    Q_INVOKABLE void open(int index);

    /// Moves the reader to the result's book and chapter, then closes the
    /// page if it is still shown. Completes when all of that is done.
    QCoro::Task<> openResult(int index);

Q_SIGNALS:
    void changed();

private:
    /// True when the rows changed.
    bool rebuildRows();

    QPointer<SearchNotifier> m_search;
    QPointer<AlkitabNotifier> m_reader;
    QString m_fieldText;
    QVariantList m_rows;
};
