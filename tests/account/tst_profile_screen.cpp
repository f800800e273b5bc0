#include "AccountRoot.h"

#include "features/auth/presentation/providers/AuthNotifier.h"
#include "features/auth/presentation/screens/ProfileScreenState.h"
#include "features/auth/presentation/screens/VerificationOtpFlowScreenState.h"
#include "core/widgets/ImagePicker.h"

#include <tuple>
#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QRegularExpression>
#include <QTemporaryDir>

/// The profile page: what counts as a change, the name save and the road of
/// a new number through the verification page, against the stand-in service.
class TestProfileScreen : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void changeDetection_data();
    void changeDetection();
    void initials_data();
    void initials();
    void nameSaveKeepsTheLoadedNumber();
    void blankNameIsRefused();
    void missingNumberAsksForOne();
    void newNumberIsSavedOnlyThroughTheCode();
    void leavingTheCodePageKeepsTheEdits();
    void pictureCheckedBeforeSending_data();
    void pictureCheckedBeforeSending();

private:
    void openProfile();
    // Asked of the root on each call, since tests move between pages. The waits check it for null
    // before they use it.
    ProfileScreenState *profile() const { return m_root->state<ProfileScreenState>(); }

    std::unique_ptr<AccountRoot> m_root;
};

void TestProfileScreen::init()
{
    // Fails the test on any warning, so a page that works but logs a broken binding does not pass.
    // Qt Test drops the pattern after each test function, which is why it is set here.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
}

void TestProfileScreen::cleanup()
{
    m_root.reset();
}

void TestProfileScreen::openProfile()
{
    m_root = std::make_unique<AccountRoot>();
    QVERIFY(m_root->signInAs(1));
    QVERIFY(m_root->open(QStringLiteral("ProfileScreen.qml"), QStringLiteral("profileScreen")));
    // The page is busy for a while after it opens. Edits made before that ends could be replaced
    // by the loaded values.
    QTRY_VERIFY_WITH_TIMEOUT(profile() && !profile()->busy(), AccountRoot::waitMs);
}

void TestProfileScreen::changeDetection_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QString>("loadedPhone");
    QTest::addColumn<bool>("changed");

    // The service's form of a number: digits with the country code 62 and no plus sign. The rows
    // below write the same number in other ways.
    const QString loaded = QStringLiteral("6281200000001");
    QTest::newRow("as loaded") << "Maria Simanjuntak" << loaded << loaded << false;
    QTest::newRow("blanks around the name") << "  Maria Simanjuntak \t" << loaded << loaded << false;
    // The leading 0 stands for 62, so 081200000001 becomes 6281200000001 and equals the loaded
    // number.
    QTest::newRow("leading 0 for 62") << "Maria Simanjuntak" << "081200000001" << loaded << false;
    // Plus sign, spaces and dashes are ignored, which again leaves 6281200000001.
    QTest::newRow("spaces and dashes") << "Maria Simanjuntak" << "+62 812-0000-0001" << loaded << false;
    QTest::newRow("another name") << "Maria S." << loaded << loaded << true;
    QTest::newRow("another number") << "Maria Simanjuntak" << "081200000009" << loaded << true;
    // "-" is the text shown for a missing number. It counts as a change even when compared with
    // itself, so the save row appears and the user can be asked for a number.
    QTest::newRow("no stored phone shows '-'") << "Maria Simanjuntak" << "-" << "-" << true;
}

void TestProfileScreen::changeDetection()
{
    QFETCH(QString, name);
    QFETCH(QString, phone);
    QFETCH(QString, loadedPhone);
    QFETCH(bool, changed);
    QCOMPARE(ProfileScreenState::differs(name, phone, QStringLiteral("Maria Simanjuntak"), loadedPhone), changed);
}

void TestProfileScreen::initials_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("initials");
    QTest::newRow("two words") << "maria simanjuntak" << "MS";
    QTest::newRow("one word") << "Maria" << "M";
    // The first two words count, not the first and the last: Maria Ruth Simanjuntak gives MR, not
    // MS.
    QTest::newRow("three words") << "Maria Ruth Simanjuntak" << "MR";
    QTest::newRow("blanks in a row") << "  Maria    Ruth " << "MR";
    // A name of nothing but blanks has no letters to take, so a fixed text stands in.
    QTest::newRow("empty") << "   " << "OVL";
}

void TestProfileScreen::initials()
{
    QFETCH(QString, name);
    QFETCH(QString, initials);
    QCOMPARE(ProfileScreenState::initialsOf(name), initials);
}

void TestProfileScreen::nameSaveKeepsTheLoadedNumber()
{
    openProfile();
    QCOMPARE(profile()->loadedPhone(), QStringLiteral("6281200000001"));
    QVERIFY(!m_root->item(QStringLiteral("profileSaveRow"))->isVisible());

    // The filled fields keep their names in sight, each just above its field.
    for (const auto &[fieldName, labelName, text] :
         { std::tuple { "profileNameField", "profileNameLabel", "Nama Lengkap" },
           std::tuple { "profilePhoneField", "profilePhoneLabel", "Nomor WhatsApp" } }) {
        QQuickItem *field = m_root->item(QLatin1String(fieldName));
        QQuickItem *label = m_root->item(QLatin1String(labelName));
        QVERIFY2(field && label, labelName);
        QVERIFY(!field->property("text").toString().isEmpty());
        QVERIFY2(label->isVisible(), labelName);
        QCOMPARE(label->property("text").toString(), QLatin1String(text));
        // Label and field may have different parents, so both boxes are mapped to the scene before
        // their edges are compared.
        const QRectF labelBox = label->mapRectToScene(QRectF(0, 0, label->width(), label->height()));
        const QRectF fieldBox = field->mapRectToScene(QRectF(0, 0, field->width(), field->height()));
        // The gap may be 0 to 12 pixels: with the label's bottom at 100, a field starting at 108
        // passes and one at 113 fails. The check below allows the label to be indented by up to 16
        // pixels but not to stick out on the left.
        QVERIFY2(labelBox.bottom() <= fieldBox.top() && fieldBox.top() - labelBox.bottom() <= 12, labelName);
        QVERIFY2(labelBox.left() >= fieldBox.left() && labelBox.left() - fieldBox.left() <= 16, labelName);
    }

    // The number typed in another form is no change; only the name is.
    QVERIFY(m_root->edit(QStringLiteral("profilePhoneField"), QStringLiteral("0812-0000-0001")));
    QVERIFY(!profile()->hasChanges());
    // The blanks at both ends are part of the test: the name stored further down must be without
    // them.
    QVERIFY(m_root->edit(QStringLiteral("profileNameField"), QStringLiteral(" Maria Simanjuntak Lubis ")));
    QVERIFY(profile()->hasChanges());
    QVERIFY(m_root->item(QStringLiteral("profileSaveRow"))->isVisible());

    QVERIFY(m_root->press(QStringLiteral("saveProfileButton")));
    // Both conditions belong in one wait, since the new name could be shown while the save is
    // still being finished.
    QTRY_VERIFY_WITH_TIMEOUT(profile()->shownName() == QLatin1String("Maria Simanjuntak Lubis") && !profile()->busy(),
                             AccountRoot::waitMs);
    QCOMPARE(m_root->snackBars()->text(), QStringLiteral("Profil berhasil diperbarui."));
    const DemoUser saved = *m_root->standIn->store().userById(1);
    QCOMPARE(saved.name, QStringLiteral("Maria Simanjuntak Lubis"));
    // The field held "0812-0000-0001" when the save was pressed. The record must keep the loaded
    // form, as the number did not really change.
    QCOMPARE(saved.phone, QStringLiteral("6281200000001"));
    // The page shows what was stored, and the save row is gone.
    QCOMPARE(m_root->store->entry(QLatin1String(AuthTokenStorage::keyUserName)), saved.name);
    QCOMPARE(profile()->shownName(), saved.name);
    // The page puts the stored form back into the field in place of what was typed.
    QCOMPARE(profile()->phoneText(), QStringLiteral("6281200000001"));
    QVERIFY(!profile()->hasChanges());
    QVERIFY(!profile()->busy());
}

void TestProfileScreen::blankNameIsRefused()
{
    openProfile();
    QVERIFY(m_root->edit(QStringLiteral("profileNameField"), QStringLiteral("   ")));
    QVERIFY(m_root->press(QStringLiteral("saveProfileButton")));
    // Compared without a wait: the refusal happens during the press, before a request could be
    // answered.
    QCOMPARE(m_root->snackBars()->text(), QStringLiteral("Nama lengkap tidak boleh kosong."));
    QCOMPARE(m_root->standIn->store().userById(1)->name, QStringLiteral("Maria Simanjuntak"));
}

void TestProfileScreen::missingNumberAsksForOne()
{
    m_root = std::make_unique<AccountRoot>();
    // A session stored without the user's name and number.
    m_root->storeSession(m_root->standIn->store().createSession(1), 0);
    // The entries are copied before the store is cleared, and just the token and the last activity
    // time are put back. This has to happen before build(), so that the app starts signed in but
    // knows neither name nor number.
    const QMap<QString, QString> entries = m_root->store->entries();
    m_root->store->clearEntries();
    for (const char *key : { AuthTokenStorage::keyToken, AuthTokenStorage::keyLastActivityTime })
        m_root->store->setEntry(QLatin1String(key), entries.value(QLatin1String(key)));
    QVERIFY(m_root->build());
    QVERIFY(m_root->open(QStringLiteral("ProfileScreen.qml"), QStringLiteral("profileScreen")));
    QTRY_VERIFY_WITH_TIMEOUT(profile() && !profile()->busy(), AccountRoot::waitMs);

    QCOMPARE(profile()->shownName(), QStringLiteral("Pengguna Talvero"));
    // The initials are made from the fallback name above, so they are PT and not the OVL used for
    // an empty name.
    QCOMPARE(profile()->initials(), QStringLiteral("PT"));
    QCOMPARE(profile()->phoneText(), QStringLiteral("-"));
    // "-" is no number: the row shows at once and asks for one.
    QVERIFY(profile()->hasChanges());
    QVERIFY(m_root->press(QStringLiteral("saveProfileButton")));
    QCOMPARE(m_root->snackBars()->text(), QStringLiteral("Nomor WhatsApp tidak boleh kosong."));
}

void TestProfileScreen::newNumberIsSavedOnlyThroughTheCode()
{
    openProfile();
    QVERIFY(m_root->edit(QStringLiteral("profileNameField"), QStringLiteral("Maria Lubis")));
    QVERIFY(m_root->edit(QStringLiteral("profilePhoneField"), QStringLiteral("0812 9999 0001")));
    QVERIFY(m_root->press(QStringLiteral("saveProfileButton")));

    QVERIFY(m_root->waitForPage(QStringLiteral("verificationOtpFlowScreen")));
    auto *flow = m_root->state<VerificationOtpFlowScreenState>();
    // The verification page is given the number already in the service's form: "0812 9999 0001"
    // arrives as 6281299990001.
    QCOMPARE(flow->phone(), QStringLiteral("6281299990001"));
    QCOMPARE(flow->name(), QStringLiteral("Maria Lubis"));
    // Nothing was saved by the profile itself.
    QCOMPARE(m_root->standIn->store().userById(1)->name, QStringLiteral("Maria Simanjuntak"));
    QCOMPARE(flow->step(), 0);

    QVERIFY(m_root->press(QStringLiteral("sendOtpButton")));
    QTRY_COMPARE_WITH_TIMEOUT(flow->step(), 1, AccountRoot::waitMs);
    // Sending the code may leave its own message, which must not be taken for the answer to the
    // wrong code.
    m_root->snackBars()->clear();

    // A wrong code is judged by the service with the save; the page stays.
    m_root->item(QStringLiteral("otpCodeInput"))->forceActiveFocus();
    m_root->type(QStringLiteral("9999"));
    QTRY_COMPARE_WITH_TIMEOUT(m_root->snackBars()->text(), QStringLiteral("Kode OTP salah."), AccountRoot::waitMs);
    QCOMPARE(flow->step(), 1);
    QCOMPARE(m_root->standIn->store().userById(1)->phone, QStringLiteral("6281200000001"));

    QQuickItem *codeInput = m_root->item(QStringLiteral("otpCodeInput"));
    codeInput->forceActiveFocus();
    // The wrong code stays in the field after the refusal. One Backspace for each of its four
    // digits empties it, and a digit left over would spoil the next code.
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(m_root->window.data(), Qt::Key_Backspace);
    QCOMPARE(codeInput->property("text").toString(), QString());
    m_root->snackBars()->clear();
    m_root->type(QString::fromLatin1(AccountRoot::otpCode));
    QTRY_COMPARE_WITH_TIMEOUT(m_root->snackBars()->text(), QStringLiteral("Nomor WhatsApp dan profil berhasil diperbarui."),
                              AccountRoot::waitMs);
    // The verification page closes by itself after the save. The profile underneath then needs
    // time to take over the stored values, hence the waits here and on loadedPhone.
    QVERIFY(m_root->waitForPage(QStringLiteral("profileScreen")));
    QTRY_VERIFY_WITH_TIMEOUT(!profile()->busy(), AccountRoot::waitMs);

    const DemoUser saved = *m_root->standIn->store().userById(1);
    QCOMPARE(saved.name, QStringLiteral("Maria Lubis"));
    QCOMPARE(saved.phone, QStringLiteral("6281299990001"));
    // The client's own entry has to follow the service's record, or the old number would be shown
    // and compared against from then on.
    QCOMPARE(m_root->store->entry(QLatin1String(AuthTokenStorage::keyUserPhone)), saved.phone);
    QTRY_COMPARE_WITH_TIMEOUT(profile()->loadedPhone(), saved.phone, AccountRoot::waitMs);
    QVERIFY(!profile()->hasChanges());
}

void TestProfileScreen::leavingTheCodePageKeepsTheEdits()
{
    openProfile();
    QVERIFY(m_root->edit(QStringLiteral("profilePhoneField"), QStringLiteral("081299990002")));
    QVERIFY(m_root->press(QStringLiteral("saveProfileButton")));
    QVERIFY(m_root->waitForPage(QStringLiteral("verificationOtpFlowScreen")));
    QVERIFY(m_root->press(QStringLiteral("backButton")));
    QVERIFY(m_root->waitForPage(QStringLiteral("profileScreen")));
    // The text is back as it was typed, with its leading 0, and not in the 62 form handed to the
    // verification page. This shows that the edit itself survived and was not filled in again.
    QCOMPARE(profile()->phoneText(), QStringLiteral("081299990002"));
    QVERIFY(profile()->hasChanges());
    QVERIFY(m_root->item(QStringLiteral("profileSaveRow"))->isVisible());
    QCOMPARE(m_root->standIn->store().userById(1)->phone, QStringLiteral("6281200000001"));
}

void TestProfileScreen::pictureCheckedBeforeSending_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("sent");

    // A single colour compresses to a small PNG, so the size of the file comes from the bytes
    // appended below. The 3000 by 2000 pixels are there to make scaling necessary.
    QImage big(3000, 2000, QImage::Format_RGB32);
    big.fill(Qt::darkCyan);
    QByteArray oversized;
    QBuffer buffer(&oversized);
    buffer.open(QIODevice::WriteOnly);
    big.save(&buffer, "PNG");
    // Bytes after the picture's end keep it a picture, above the service's 5 MB.
    oversized.append(QByteArray(6 * 1024 * 1024, 'x'));

    QTest::newRow("0 bytes") << QByteArray() << false;
    QTest::newRow("not an image") << QByteArray("ini teks biasa, bukan gambar") << false;
    // Size alone is no reason to refuse: what is sent is a smaller copy, not the picked file.
    QTest::newRow("oversized") << oversized << true;
}

// The picked file is read here first: what is no picture is refused with a
// message and nothing is sent; a picture goes out as a JPEG copy at most
// 1000 pixels on its longer side.
void TestProfileScreen::pictureCheckedBeforeSending()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, sent);

    openProfile();
    QByteArray uploaded;
    int uploads = 0;
    m_root->standIn->setRequestObserver([&](const ApiRequest &request, const ApiReply &) {
        if (request.path == QLatin1String("/user/profile-picture") && request.method == "POST") {
            ++uploads;
            uploaded = request.body;
        }
    });
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("foto.png"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    // Closing writes out what is still buffered, so the page reads the complete file.
    file.close();

    profile()->uploadPicture(QUrl::fromLocalFile(path));
    if (!sent) {
        QTRY_COMPARE(m_root->snackBars()->text(), QString::fromUtf8(ImagePicker::notPictureText));
        QVERIFY(!profile()->busy());
        QCOMPARE(uploads, 0);
        QVERIFY(m_root->standIn->store().userById(1)->profilePicture.isEmpty());
        return;
    }
    QTRY_COMPARE_WITH_TIMEOUT(m_root->snackBars()->text(), QStringLiteral("Foto profil berhasil diperbarui."),
                              AccountRoot::waitMs);
    QCOMPARE(uploads, 1);
    // The picked file is above 6 MB, so a body below 1 MB shows that neither the original nor the
    // bytes after its end were sent.
    QVERIFY(uploaded.size() < 1024 * 1024);
    // The part's bytes: a JPEG of 1000 by 666.
    const qsizetype start = uploaded.indexOf("\r\n\r\n") + 4;
    const qsizetype end = uploaded.lastIndexOf("\r\n--");
    QByteArray picture = uploaded.mid(start, end - start);
    QBuffer reading(&picture);
    QImageReader reader(&reading);
    // The reader has no file name to go by, so the format is found from the bytes themselves. They
    // are a JPEG although the picked file was a PNG.
    QCOMPARE(reader.format(), QByteArray("jpeg"));
    // The longer side goes from 3000 to 1000, a third. The shorter one would be 2000 / 3 = 666.67
    // and is cut to 666, not rounded to 667.
    QCOMPARE(reader.size(), QSize(1000, 666));
    QVERIFY(!m_root->standIn->store().userById(1)->profilePicture.isEmpty());
}

QTEST_MAIN(TestProfileScreen)
#include "tst_profile_screen.moc"
