/*
 * Opens the edit page with a hand-made reading, works its controls and compares three things: the
 * page state, what the items show and the requests the service has seen. A fresh MenuEditorRoot is
 * started for each test or data row; it signs in, opens the page, finds items by name and keeps
 * the request log and the page's answer. Scripture loads and saving are asynchronous, so a test
 * waits for loading() or saving() to fall before it reads results. Signing in comes before opening
 * the page, and the log is cleared wherever only later requests should count.
 */
#include "MenuEditorRoot.h"

#include "core/theme/AppTheme.h"
#include "features/group/data/ReadingDayEmoji.h"
#include "features/menu_bacaan/data/MenuAdminRequest.h"
#include "features/menu_bacaan/presentation/edit/UbahMenuBacaanPageState.h"

#include <QRegularExpression>

/// The reading-menu edit page in the app's real window against the stand-in
/// service: the passage selectors over the service's scripture, the menu
/// text they compose, the failures of scripture loads, and "Simpan", which
/// stores the icon alone.
class TestUbahMenuBacaan : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    // Runs after every test and every data row, also after a failed one, so no page or service
    // state reaches the next.
    void cleanup();

    void menuTextForms_data();
    void menuTextForms();
    void readingWithoutRangeOpensAtTheFirstVerse();
    void startBookAndChapterChanges();
    void scriptureFailuresReplaceTheForm_data();
    void scriptureFailuresReplaceTheForm();
    void defaultIconIsSavedOnceAsNull();
    void cancelAndBackAnswerNothing_data();
    void cancelAndBackAnswerNothing();
    void memberSeesTheRefusal();
    void readingWithoutIdSendsNothing();

private:
    // Book names become ids through m_root, so this can be called only after init() has started
    // it.
    QVariantMap passage(int id, int day, const QString &startBook, int startChapter, int startVerse,
                        const QString &endBook, int endChapter, int endVerse);
    bool openPage(const QVariantMap &reading);
    // Null while no page is current; callers use it after openPage() has succeeded.
    UbahMenuBacaanPageState *form() const;
    QVariantMap firstStoredReading();

    // Set in init() and dropped in cleanup(), so it is valid only while a test runs.
    std::unique_ptr<MenuEditorRoot> m_root;
};

void TestUbahMenuBacaan::init()
{
    // Set here because Qt Test forgets such patterns at the end of each test function; any
    // warning, a QML binding error included, then fails the running test.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    m_root = std::make_unique<MenuEditorRoot>();
    QVERIFY(m_root->start());
}

void TestUbahMenuBacaan::cleanup()
{
    m_root.reset();
}

QVariantMap TestUbahMenuBacaan::passage(int id, int day, const QString &startBook, int startChapter, int startVerse,
                                        const QString &endBook, int endChapter, int endVerse)
{
    // The menu text deliberately matches no passage, so a check can tell the stored text from a
    // composed one. The null icon leaves the day's default in force.
    return QVariantMap { { "id", id },
                         { "day", day },
                         { "menu_id", 1 },
                         { "menu_text", QStringLiteral("Teks dari server") },
                         { "icon", QVariant() },
                         { "start_book_id", m_root->bookId(startBook) },
                         { "start_chapter", startChapter },
                         // A verse may come as text.
                         { "start_verse", QString::number(startVerse) },
                         { "end_book_id", m_root->bookId(endBook) },
                         { "end_chapter", endChapter },
                         { "end_verse", endVerse } };
}

bool TestUbahMenuBacaan::openPage(const QVariantMap &reading)
{
    // The map holds the page's initial properties, so the reading is handed over as the page is
    // created; the last argument names the page.
    return m_root->open(QStringLiteral("features/menu_bacaan/presentation/edit/UbahMenuBacaanPage.qml"),
                        { { QStringLiteral("reading"), reading } }, QStringLiteral("ubahMenuBacaanPage"));
}

UbahMenuBacaanPageState *TestUbahMenuBacaan::form() const
{
    // Looked up again on each call instead of being kept, since the state belongs to the page and
    // goes away with it.
    return m_root->root->currentPage() ? m_root->root->currentPage()->findChild<UbahMenuBacaanPageState *>() : nullptr;
}

QVariantMap TestUbahMenuBacaan::firstStoredReading()
{
    auto fetching = menu_admin::send("GET", QStringLiteral("/admin/menu-readings"));
    // Runs the event loop until the coroutine is done, so the service can answer while this
    // function blocks.
    const HttpResult result = QCoro::waitFor(std::move(fetching));
    if (result.isError())
        return {};
    const QJsonArray data = QJsonDocument::fromJson(result.reply().body).object().value("data").toArray();
    // A failed request and an empty list both give an empty map, so the caller checks isEmpty()
    // before it uses the id.
    return data.isEmpty() ? QVariantMap() : data.first().toObject().toVariantMap();
}

void TestUbahMenuBacaan::menuTextForms_data()
{
    // "start" and "end" hold book, chapter and verse separated by spaces. In each row the stored
    // end verse differs from the one picked, so the pick is a real change that rewrites the text.
    QTest::addColumn<QVariantMap>("reading");
    QTest::addColumn<QString>("endVerse");
    QTest::addColumn<QString>("expected");

    // Each row opens a stored passage, then picks the end verse.
    QTest::newRow("one verse") << QVariantMap { { "start", "Genesis 1 1" }, { "end", "Genesis 1 2" } } << "1"
                               << "Genesis 1:1";
    // Within one chapter only the end verse is repeated after the dash.
    QTest::newRow("verses of one chapter") << QVariantMap { { "start", "Genesis 1 1" }, { "end", "Genesis 1 1" } }
                                           << "31" << "Genesis 1:1 - 31";
    // The book is the same, so the end is written as chapter and verse without the book's name.
    QTest::newRow("across chapters") << QVariantMap { { "start", "Genesis 1 1" }, { "end", "Genesis 2 1" } } << "3"
                                     << "Genesis 1:1 - 2:3";
    // With different books the end is written in full.
    QTest::newRow("across books") << QVariantMap { { "start", "Malachi 4 6" }, { "end", "Matthew 1 2" } } << "1"
                                  << "Malachi 4:6 - Matthew 1:1";
}

void TestUbahMenuBacaan::menuTextForms()
{
    QFETCH(QVariantMap, reading);
    QFETCH(QString, endVerse);
    QFETCH(QString, expected);

    // Splitting at spaces works because the table uses one-word book names; a name such as "1
    // Samuel" would move the numbers to other positions.
    const QStringList start = reading.value("start").toString().split(' ');
    const QStringList end = reading.value("end").toString().split(' ');
    QVERIFY(m_root->signIn(3));
    QVERIFY(openPage(passage(1, 1, start[0], start[1].toInt(), start[2].toInt(), end[0], end[1].toInt(),
                             end[2].toInt())));
    // The selectors are filled by several requests, so the fields are compared only after the
    // first load has ended.
    QTRY_VERIFY(!form()->loading());
    QCOMPARE(form()->errorMessage(), QString());
    // Opening keeps the item's own text.
    QCOMPARE(form()->menuText(), QStringLiteral("Teks dari server"));
    QCOMPARE(form()->startBookName(), start[0]);
    QCOMPARE(form()->startChapter(), start[1]);
    QCOMPARE(form()->startVerse(), start[2]);
    QCOMPARE(form()->endBookName(), end[0]);
    QCOMPARE(form()->endChapter(), end[1]);
    QCOMPARE(form()->endVerse(), end[2]);

    // The end verse box of the page offers the chapter's verses.
    QQuickItem *verseBox = m_root->item(QStringLiteral("verseBox:selesai"));
    QVERIFY(verseBox);
    QCOMPARE(verseBox->property("currentIndex").toInt(), form()->endVerses().indexOf(end[2]));
    // The box reports an index and not a verse, so the verse is first looked up in the list the
    // box shows.
    const int index = int(form()->endVerses().indexOf(endVerse));
    QVERIFY(index >= 0);
    // Emitting the signal does what a user's choice would do for the page, but does not move the
    // box. The index compared further down therefore has to come from the page's state.
    QMetaObject::invokeMethod(verseBox, "activated", Q_ARG(int, index));
    QCOMPARE(form()->endVerse(), endVerse);
    QCOMPARE(form()->menuText(), expected);
    QTRY_COMPARE(m_root->item(QStringLiteral("ubahMenuText"))->property("text").toString(), expected);
    QCOMPARE(verseBox->property("currentIndex").toInt(), index);
    // Row tags become part of the picture's name: "one verse" gives "edit-one-verse".
    m_root->shoot(QStringLiteral("edit-") + QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-'));
}

void TestUbahMenuBacaan::readingWithoutRangeOpensAtTheFirstVerse()
{
    QVERIFY(m_root->signIn(3));
    // No start or end keys at all: the page has to pick a passage itself and still keep the stored
    // text.
    const QVariantMap reading { { "id", 4 }, { "day", 3 }, { "menu_id", 1 }, { "menu_text", "Bacaan hari ketiga" } };
    QVERIFY(openPage(reading));
    QTRY_VERIFY(!form()->loading());
    QCOMPARE(form()->errorMessage(), QString());

    const int genesis = m_root->bookId(QStringLiteral("Genesis"));
    QCOMPARE(form()->bookNames().value(0), QStringLiteral("Genesis"));
    // Both ends go through the same checks, as each is filled in separately.
    for (const auto &[book, chapter, verse] :
         { std::tuple { form()->startBookName(), form()->startChapter(), form()->startVerse() },
           std::tuple { form()->endBookName(), form()->endChapter(), form()->endVerse() } }) {
        QCOMPARE(book, QStringLiteral("Genesis"));
        QCOMPARE(chapter, QStringLiteral("1"));
        QCOMPARE(verse, QStringLiteral("1"));
    }
    // Genesis has 50 chapters and its first chapter 31 verses, so the sizes show that whole lists
    // were loaded.
    QCOMPARE(form()->startChapters().size(), 50);
    QCOMPARE(form()->endVerses().size(), 31);
    QCOMPARE(form()->menuText(), QStringLiteral("Bacaan hari ketiga"));
    QCOMPARE(m_root->item(QStringLiteral("ubahMenuText"))->property("text").toString(),
             QStringLiteral("Bacaan hari ketiga"));
    // The books of version 1, then each end's chapters and verses.
    QCOMPARE(m_root->seenStartingWith(QStringLiteral("GET /scriptures")),
             QStringList({ QStringLiteral("GET /scriptures/books?scripture_type_id=1 -> 200"),
                           QStringLiteral("GET /scriptures/books/%1/chapters -> 200").arg(genesis),
                           QStringLiteral("GET /scriptures/verses?scripture_book_id=%1&chapter=1 -> 200").arg(genesis),
                           QStringLiteral("GET /scriptures/books/%1/chapters -> 200").arg(genesis),
                           QStringLiteral("GET /scriptures/verses?scripture_book_id=%1&chapter=1 -> 200").arg(genesis) }));
    // The day's own emoji stands for the default icon.
    QCOMPARE(form()->defaultIcon(), reading_day_emoji::readingDayEmoji(3));
    QCOMPARE(m_root->item(QStringLiteral("ubahMenuIconEmoji"))->property("text").toString(),
             reading_day_emoji::readingDayEmoji(3));
    // The reading has no icon key, which counts as having no icon of its own.
    QVERIFY(!form()->hasCustomIcon());
}

void TestUbahMenuBacaan::startBookAndChapterChanges()
{
    QVERIFY(m_root->signIn(3));
    QVERIFY(openPage(passage(1, 1, QStringLiteral("Genesis"), 1, 1, QStringLiteral("Exodus"), 2, 3)));
    QTRY_VERIFY(!form()->loading());
    // The requests made while opening are dropped, so the log below shows only what the selectors
    // cause.
    m_root->seen.clear();

    // The book already selected: nothing is loaded, the text stays.
    QQuickItem *bookBox = m_root->item(QStringLiteral("bookBox:mulai"));
    const int genesis = int(form()->bookNames().indexOf(QStringLiteral("Genesis")));
    QMetaObject::invokeMethod(bookBox, "activated", Q_ARG(int, genesis));
    QVERIFY(!form()->loading());
    QCOMPARE(form()->menuText(), QStringLiteral("Teks dari server"));

    // Another book: its first chapter and verse, the text rewritten, the end untouched.
    const int exodus = int(form()->bookNames().indexOf(QStringLiteral("Exodus")));
    QMetaObject::invokeMethod(bookBox, "activated", Q_ARG(int, exodus));
    // Checked without waiting: loading has to be on as soon as the choice is made. The form stays
    // visible under the overlay, unlike after a failure.
    QVERIFY(form()->loading());
    QVERIFY(m_root->item(QStringLiteral("ubahMenuOverlay"))->isVisible());
    QVERIFY(m_root->item(QStringLiteral("ubahMenuForm"))->isVisible());
    QTRY_VERIFY(!form()->loading());
    QVERIFY(!m_root->item(QStringLiteral("ubahMenuOverlay"))->isVisible());
    const int exodusId = m_root->bookId(QStringLiteral("Exodus"));
    // Only the start is reloaded; a request for the end's chapters or verses would make the list
    // longer.
    QCOMPARE(m_root->seen,
             QStringList({ QStringLiteral("GET /scriptures/books/%1/chapters -> 200").arg(exodusId),
                           QStringLiteral("GET /scriptures/verses?scripture_book_id=%1&chapter=1 -> 200").arg(exodusId) }));
    QCOMPARE(form()->startBookName(), QStringLiteral("Exodus"));
    QCOMPARE(form()->startChapter(), QStringLiteral("1"));
    QCOMPARE(form()->startVerse(), QStringLiteral("1"));
    QCOMPARE(form()->startChapters().size(), 40);
    QCOMPARE(form()->endBookName(), QStringLiteral("Exodus"));
    QCOMPARE(form()->endChapter(), QStringLiteral("2"));
    QCOMPARE(form()->endVerse(), QStringLiteral("3"));
    // Start and end are now both in Exodus, so the text changes to the form without the second
    // book name.
    QCOMPARE(form()->menuText(), QStringLiteral("Exodus 1:1 - 2:3"));
    QCOMPARE(bookBox->property("currentIndex").toInt(), exodus);

    // Another start chapter: its verses, the first one chosen.
    m_root->seen.clear();
    QQuickItem *chapterBox = m_root->item(QStringLiteral("chapterBox:mulai"));
    // Indexes count from 0, so 1 is chapter 2.
    QMetaObject::invokeMethod(chapterBox, "activated", Q_ARG(int, 1));
    QTRY_VERIFY(!form()->loading());
    // The book stays the same, so its chapter list is not asked for again.
    QCOMPARE(m_root->seen,
             QStringList({ QStringLiteral("GET /scriptures/verses?scripture_book_id=%1&chapter=2 -> 200").arg(exodusId) }));
    QCOMPARE(form()->startVerse(), QStringLiteral("1"));
    QCOMPARE(form()->startVerses().size(), 25);
    // The start has moved into the end's chapter, 2, so only verse 3 remains after the dash.
    QCOMPARE(form()->menuText(), QStringLiteral("Exodus 2:1 - 3"));

    // The same chapter again loads nothing.
    m_root->seen.clear();
    QMetaObject::invokeMethod(chapterBox, "activated", Q_ARG(int, 1));
    QVERIFY(!form()->loading());
    QVERIFY(m_root->seen.isEmpty());

    // "Buka Bacaan" announces the text as it stands, typed text included.
    form()->setMenuText(QStringLiteral("Keluaran 2"));
    QVERIFY(m_root->click(QStringLiteral("ubahMenuOpen")));
    QTRY_COMPARE(m_root->snackText(), QStringLiteral("Membuka bacaan: Keluaran 2..."));
    // Opening the reading must not store the typed text.
    QVERIFY(m_root->seenStartingWith(QStringLiteral("PUT")).isEmpty());
}

void TestUbahMenuBacaan::scriptureFailuresReplaceTheForm_data()
{
    // "change" is laid over a valid passage, except for its "choose" entry, which tells the test
    // which selector to use after opening. An empty failingPath means that the service answers
    // normally and the reading itself is at fault.
    QTest::addColumn<QVariantMap>("change");
    QTest::addColumn<QString>("failingPath");
    QTest::addColumn<QString>("expectedPrefix");

    // Here the service answers successfully with an empty list, so having no books counts as a
    // failure just as an error reply does.
    QTest::newRow("no books") << QVariantMap() << "/scriptures/books" << "Gagal memuat data Kitab Suci: ";
    // Genesis ends at chapter 50, so 99 is not among the chapters that were loaded.
    QTest::newRow("stored chapter the book lacks") << QVariantMap { { "start_chapter", 99 } } << ""
                                                  << "Gagal memuat data Kitab Suci: ";
    QTest::newRow("book id not a number") << QVariantMap { { "end_book_id", "Kej" } } << ""
                                          << "Gagal memuat data Kitab Suci: ";
    QTest::newRow("chapters of another book") << QVariantMap { { "choose", "book" } } << "/chapters"
                                              << "Gagal memuat pasal: ";
    QTest::newRow("verses of another chapter") << QVariantMap { { "choose", "chapter" } } << "/scriptures/verses"
                                               << "Gagal memuat ayat: ";
}

void TestUbahMenuBacaan::scriptureFailuresReplaceTheForm()
{
    QFETCH(QVariantMap, change);
    QFETCH(QString, failingPath);
    QFETCH(QString, expectedPrefix);

    // take() also removes the entry, so it does not end up in the reading passed to the page.
    const QString choice = change.take(QStringLiteral("choose")).toString();
    const bool failsOnOpen = choice.isEmpty();
    // Shared with the service, which may outlive this function.
    auto failing = std::make_shared<bool>(failsOnOpen);
    m_root->server->setReplyOverride([failing, failingPath](const ApiRequest &request) -> std::optional<ApiReply> {
        // The path is matched by its end: "/chapters" fits any book, while "/scriptures/books"
        // fits the book list but not the chapters below it.
        if (!*failing || failingPath.isEmpty() || !request.path.endsWith(failingPath))
            return std::nullopt;
        if (failingPath == QLatin1String("/scriptures/books"))
            return ApiReply::ok(QJsonArray());
        return ApiReply::error(500, QStringLiteral("Server sedang gangguan"), QStringLiteral("server_error"));
    });
    QVERIFY(m_root->signIn(3));
    QVariantMap reading = passage(1, 1, QStringLiteral("Genesis"), 1, 1, QStringLiteral("Genesis"), 1, 5);
    // Existing keys are overwritten, so start_chapter becomes 99 in that row and the rest of the
    // passage stays valid.
    reading.insert(change);
    QVERIFY(openPage(reading));
    if (!failsOnOpen) {
        QTRY_VERIFY(!form()->loading());
        QCOMPARE(form()->errorMessage(), QString());
        *failing = true;
        const QString box = choice == QLatin1String("book") ? QStringLiteral("bookBox:selesai")
                                                            : QStringLiteral("chapterBox:selesai");
        // Index 2 differs from the current choice in both boxes: the end is at Genesis, index 0,
        // chapter 1. Choosing the current entry would load nothing and could not fail.
        QMetaObject::invokeMethod(m_root->item(box), "activated", Q_ARG(int, 2));
        QVERIFY(form()->loading());
    }
    QTRY_VERIFY(!form()->errorMessage().isEmpty());
    QVERIFY(!form()->loading());
    m_root->shoot(QStringLiteral("edit-error-") + QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-'));
    QVERIFY2(form()->errorMessage().startsWith(expectedPrefix), qPrintable(form()->errorMessage()));
    // The error's own words follow.
    QVERIFY(form()->errorMessage().size() > expectedPrefix.size());
    QQuickItem *error = m_root->item(QStringLiteral("ubahMenuError"));
    QVERIFY(error->isVisible());
    QCOMPARE(error->property("text").toString(), form()->errorMessage());
    // The message stands alone: the form, the loading overlay and the first-load view must all be
    // hidden.
    QVERIFY(!m_root->item(QStringLiteral("ubahMenuForm"))->isVisible());
    QVERIFY(!m_root->item(QStringLiteral("ubahMenuOverlay"))->isVisible());
    QVERIFY(!m_root->item(QStringLiteral("ubahMenuFirstLoad"))->isVisible());
}

void TestUbahMenuBacaan::defaultIconIsSavedOnceAsNull()
{
    QVERIFY(m_root->signIn(3));
    // A reading the service really holds is needed, because its id goes into the request that has
    // to succeed.
    QVariantMap reading = firstStoredReading();
    QVERIFY(!reading.isEmpty());
    const int id = reading.value("id").toInt();
    // Changes only the copy given to the page, so the page has a custom icon to give up.
    reading.insert("icon", QStringLiteral("🔥"));
    QVERIFY(openPage(reading));
    QTRY_VERIFY(!form()->loading());
    QCOMPARE(form()->iconShown(), QStringLiteral("🔥"));
    QVERIFY(form()->hasCustomIcon());

    // The icon row, from the keyboard, opens the sheet with the icon shown,
    // the day's default and the custom flag; its default button answers.
    QQuickItem *iconRow = m_root->item(QStringLiteral("ubahMenuIcon"));
    iconRow->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(m_root->root->window.data(), Qt::Key_Space);
    QObject *sheet = m_root->root->currentPage()->findChild<QObject *>(QStringLiteral("iconPickerSheet"));
    QVERIFY(sheet);
    // A popup's "opened" turns true only once its opening transition is over, so the button is not
    // clicked while the sheet still moves.
    QTRY_VERIFY(sheet->property("opened").toBool());
    QQuickItem *current = sheet->findChild<QQuickItem *>(QStringLiteral("iconPickerCurrentEmoji"));
    QVERIFY(current);
    QCOMPARE(current->property("text").toString(), QStringLiteral("🔥"));
    QQuickItem *backToDefault = sheet->findChild<QQuickItem *>(QStringLiteral("iconPickerDefaultButton"));
    QVERIFY(backToDefault->isVisible());
    QVERIFY(backToDefault->property("text").toString().contains(form()->defaultIcon()));
    QVERIFY(m_root->click(backToDefault));
    // The sheet counts as visible until its closing transition ends, hence the wait before the
    // page is checked.
    QTRY_VERIFY(!sheet->property("visible").toBool());
    // Shown at once, nothing sent yet.
    QVERIFY(!form()->hasCustomIcon());
    QCOMPARE(form()->iconShown(), form()->defaultIcon());
    QCOMPARE(m_root->item(QStringLiteral("ubahMenuIconEmoji"))->property("text").toString(), form()->defaultIcon());
    QVERIFY(m_root->seenStartingWith(QStringLiteral("PUT")).isEmpty());

    // "Simpan" twice, by mouse then by keyboard: one request.
    QQuickItem *save = m_root->item(QStringLiteral("ubahMenuSave"));
    QVERIFY(m_root->click(save));
    // The request has to be under way right after the click; that makes the key press below a
    // second attempt during saving and not a new save.
    QVERIFY(form()->saving());
    save->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(m_root->root->window.data(), Qt::Key_Space);
    QTRY_VERIFY(m_root->answered());
    QCOMPARE(m_root->answer(), QVariant(true));
    // The whole list is compared, so a second PUT would fail here. The default icon is sent as
    // null and not as the day's emoji.
    QCOMPARE(m_root->seenStartingWith(QStringLiteral("PUT")),
             QStringList({ QStringLiteral("PUT /admin/menu-readings/%1/icon {\"icon\":null} -> 200").arg(id) }));
    QCOMPARE(m_root->snackText(), QStringLiteral("Ikon bacaan berhasil disimpan"));
    // Success is shown on the brand's navy, while the refusal in memberSeesTheRefusal() sets no
    // colour.
    QCOMPARE(m_root->root->snackBars()->backgroundColor(),
             m_root->root->scope->get<AppTheme>()->brand().navy);
}

void TestUbahMenuBacaan::cancelAndBackAnswerNothing_data()
{
    QTest::addColumn<QString>("control");
    QTest::newRow("Batalkan") << "ubahMenuCancel";
    QTest::newRow("back arrow") << "ubahMenuBack";
}

void TestUbahMenuBacaan::cancelAndBackAnswerNothing()
{
    QFETCH(QString, control);
    QVERIFY(m_root->signIn(3));
    QVERIFY(openPage(passage(1, 1, QStringLiteral("Genesis"), 1, 1, QStringLiteral("Genesis"), 1, 5)));
    QTRY_VERIFY(!form()->loading());
    // Makes an unsaved change first, so leaving the page has something to discard.
    form()->applyIconPick(false, QStringLiteral("🌿"));
    QCOMPARE(form()->iconShown(), QStringLiteral("🌿"));
    QQuickItem *target = m_root->root->currentPage()->findChild<QQuickItem *>(control);
    QVERIFY(m_root->click(target));
    QTRY_VERIFY(m_root->answered());
    // The page has closed with an answer, but an invalid one, which the opener can tell from the
    // true sent after saving.
    QVERIFY(!m_root->answer().isValid());
    QVERIFY(m_root->seenStartingWith(QStringLiteral("PUT")).isEmpty());
}

void TestUbahMenuBacaan::memberSeesTheRefusal()
{
    // Maria, member: the page checks no role; the service refuses the icon.
    QVERIFY(m_root->signIn(1, QSize(420, 860), true));
    QVERIFY(openPage(passage(1, 1, QStringLiteral("Genesis"), 1, 1, QStringLiteral("Genesis"), 1, 5)));
    QTRY_VERIFY(!form()->loading());
    QVERIFY(m_root->click(QStringLiteral("ubahMenuSave")));
    QTRY_VERIFY(!form()->saving());
    QCOMPARE(m_root->seenStartingWith(QStringLiteral("PUT")),
             QStringList({ QStringLiteral("PUT /admin/menu-readings/1/icon {\"icon\":null} -> 403") }));
    const QString text = m_root->snackText();
    QVERIFY2(text.startsWith(QStringLiteral("Gagal menyimpan ikon: ")) && text.contains(QStringLiteral("403")),
             qPrintable(text));
    // A plain message, in the snack bar's own colours.
    QVERIFY(!m_root->root->snackBars()->backgroundColor().isValid());
    // After a refusal the page gives no answer and stays current, so the user's choices are still
    // there.
    QVERIFY(!m_root->answered());
    m_root->shoot(QStringLiteral("edit-compact-dark-refused"));
    QCOMPARE(m_root->root->currentName(), QStringLiteral("ubahMenuBacaanPage"));
    // Saving can be tried again.
    QVERIFY(m_root->item(QStringLiteral("ubahMenuSave"))->isEnabled());
}

void TestUbahMenuBacaan::readingWithoutIdSendsNothing()
{
    QVERIFY(m_root->signIn(3));
    QVariantMap reading = passage(1, 1, QStringLiteral("Genesis"), 1, 1, QStringLiteral("Genesis"), 1, 5);
    // The key is removed altogether; the rest of the passage is valid, so the page loads and only
    // saving can fail.
    reading.remove(QStringLiteral("id"));
    QVERIFY(openPage(reading));
    QTRY_VERIFY(!form()->loading());
    QVERIFY(m_root->click(QStringLiteral("ubahMenuSave")));
    QTRY_COMPARE(m_root->snackText(), QStringLiteral("Gagal menyimpan ikon: bacaan tanpa id"));
    // Saving must not stay on when it stops before any request, or the button could not be used
    // again.
    QVERIFY(!form()->saving());
    QVERIFY(!m_root->answered());
    QVERIFY(m_root->seenStartingWith(QStringLiteral("PUT")).isEmpty());
}

// Supplies main() for this test program; the moc output is included after it because the Q_OBJECT
// class is declared in this source file and not in a header.
QTEST_MAIN(TestUbahMenuBacaan)
#include "tst_ubah_menu_bacaan.moc"
