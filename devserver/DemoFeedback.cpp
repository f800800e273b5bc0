/*
 * Keeps feedback threads and pictures in memory and turns a thread into the JSON that one
 * particular viewer gets. A thread is made by add() and then filled in through the returned
 * reference or the pointer from thread(); pictures are stored apart from it and tied to it by name
 * alone. Uploads keep their bytes, while demo pictures keep just a colour until image() is asked
 * for them. Names and roles come from a lookup the caller passes in, so replies follow the
 * accounts as that lookup reports them.
 */
#include "DemoFeedback.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QJsonArray>
#include <QRandomGenerator>

namespace {

/// A made-up screenshot: a coloured app bar over a light page with a few
/// grey "text" lines and one accent button.
QByteArray demoPicture(const QColor &accent, int width, int height)
{
    // With 32 bits per pixel, fillRect can treat a scan line as an array of QRgb; a format of
    // another depth would break that cast.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(0xF4, 0xF5, 0xF8));
    // Clips the rectangle to the image, so one that starts below zero or reaches past an edge
    // writes nothing outside the pixel buffer.
    const auto fillRect = [&image](int x, int y, int w, int h, const QColor &colour) {
        for (int row = std::max(0, y); row < std::min(image.height(), y + h); ++row) {
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(row));
            for (int column = std::max(0, x); column < std::min(image.width(), x + w); ++column)
                line[column] = colour.rgb();
        }
    };
    fillRect(0, 0, width, height / 8, accent);
    // At 720 by 1280 the six lines start at x 60, y 256 and lie about 106 pixels apart, with
    // widths 600, 480 and 360 repeating. The last one ends at y 821, above the button at 960.
    for (int i = 0; i < 6; ++i)
        fillRect(width / 12, height / 5 + i * height / 12, width * (10 - (i % 3) * 2) / 12, height / 40,
                 QColor(0xC9, 0xCD, 0xD6));
    fillRect(width / 4, height * 3 / 4, width / 2, height / 12, accent.darker(120));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Converts to UTC before formatting, so the text ends in Z whatever time zone the stored moment
// carries.
QString iso(const QDateTime &time)
{
    return time.toUTC().toString(Qt::ISODate);
}

// An id the lookup doesn't know keeps its number and gets a general name, so the user object is
// complete even without an account.
QJsonObject userJson(int id, const DemoFeedback::UserLookup &users)
{
    const std::optional<DemoUser> user = users(id);
    return { { QLatin1String("id"), id }, { QLatin1String("name"), user ? user->name : QStringLiteral("Pengguna") } };
}

} // namespace

bool DemoFeedback::isAdmin(const DemoUser &user)
{
    return user.role == QLatin1String("admin") || user.role == QLatin1String("developer");
}

// Points into m_threads, so changes reach the stored thread. Don't hold the pointer across add():
// appending may move the list's elements. Null when no thread has the id.
DemoFeedback::Thread *DemoFeedback::thread(int id)
{
    for (Thread &thread : m_threads) {
        if (thread.id == id)
            return &thread;
    }
    return nullptr;
}

// Ids count up from 1 and aren't reused. The last activity starts out equal to the creation time;
// whoever adds messages moves it on. The reference is to the stored copy and is good until the
// next add().
DemoFeedback::Thread &DemoFeedback::add(int userId, const QString &title, const QString &description,
                                        const QDateTime &now)
{
    Thread thread;
    thread.id = m_nextId++;
    thread.userId = userId;
    thread.title = title;
    thread.description = description;
    thread.createdAt = now;
    thread.lastActivityAt = now;
    m_threads.append(thread);
    return m_threads.last();
}

namespace {

// Pads the random 64-bit number to 16 hexadecimal digits, so names have a fixed length: 255 with
// "png" gives fb-00000000000000ff.png.
QString newImageName(const QString &extension)
{
    return QStringLiteral("fb-%1.%2")
            .arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'))
            .arg(extension);
}

} // namespace

// The picture belongs to no thread until the caller puts the returned name into a thread's
// imageNames or a message's imageName.
QString DemoFeedback::storeImage(const QByteArray &bytes, const QString &extension)
{
    const QString name = newImageName(extension);
    m_images.insert(name, bytes);
    return name;
}

QString DemoFeedback::storeDemoPicture(const QColor &accent)
{
    const QString name = newImageName(QStringLiteral("png"));
    m_demoPictures.insert(name, accent);
    return name;
}

std::optional<QByteArray> DemoFeedback::image(const QString &name) const
{
    // Uploads are looked up first, then the demo pictures; a name in neither gives nullopt. The
    // drawn picture isn't kept, so each request for it draws it again.
    const auto it = m_images.constFind(name);
    if (it != m_images.cend())
        return *it;
    const auto demo = m_demoPictures.constFind(name);
    if (demo == m_demoPictures.cend())
        return std::nullopt;
    // Drawing and compressing a picture takes a quarter of a second: the
    // stand-in starts in every test, most of which never show one.
    return demoPicture(*demo, 720, 1280);
}

// Goes by the poster's role at the time of the call, not when the message was written. Posters the
// lookup doesn't find don't count.
bool DemoFeedback::hasAdminReply(const Thread &thread, const UserLookup &users)
{
    for (const Message &message : thread.messages) {
        const std::optional<DemoUser> poster = users(message.userId);
        if (poster && isAdmin(*poster))
            return true;
    }
    return false;
}

QJsonObject DemoFeedback::toJson(const Thread &thread, const DemoUser &viewer, const UserLookup &users,
                                 const QString &imageBase, bool withDetail)
{
    const bool replied = hasAdminReply(thread, users);
    QJsonObject object {
        { QLatin1String("id"), thread.id },
        { QLatin1String("title"), thread.title },
        { QLatin1String("description"), thread.description },
        { QLatin1String("user"), userJson(thread.userId, users) },
        { QLatin1String("is_closed"), thread.closed },
        { QLatin1String("has_admin_reply"), replied },
        { QLatin1String("created_at"), iso(thread.createdAt) },
        { QLatin1String("last_activity_at"), iso(thread.lastActivityAt) },
        { QLatin1String("messages_count"), int(thread.messages.size()) },
        { QLatin1String("images_count"), int(thread.imageNames.size()) },
    };
    // Lists stop here, with counts in place of the pictures and messages themselves.
    if (!withDetail)
        return object;

    QJsonArray images;
    for (const QString &name : thread.imageNames)
        images.append(QJsonObject { { QLatin1String("url"), imageBase + name } });
    QJsonArray messages;
    for (const Message &message : thread.messages) {
        const std::optional<DemoUser> poster = users(message.userId);
        messages.append(QJsonObject {
                { QLatin1String("is_me"), message.userId == viewer.id },
                { QLatin1String("is_admin"), poster && isAdmin(*poster) },
                { QLatin1String("user"), userJson(message.userId, users) },
                { QLatin1String("content"), message.content },
                { QLatin1String("image_url"), message.imageName.isEmpty() ? QJsonValue(QJsonValue::Null)
                                                                          : QJsonValue(imageBase + message.imageName) },
                { QLatin1String("created_at"), iso(message.createdAt) },
        });
    }
    // Admins answer every thread; the sender joins in once an admin has
    // answered. A closed thread takes no more messages, and a closed thread
    // without any has no conversation to show.
    const bool admin = isAdmin(viewer);
    object.insert(QLatin1String("images"), images);
    object.insert(QLatin1String("messages"), messages);
    // For a sender who isn't an admin, an open thread without an admin's answer shows the chat but
    // takes no message from them; once closed and still empty, it hides the chat too.
    object.insert(QLatin1String("show_chat"), admin || !thread.closed || !thread.messages.isEmpty());
    object.insert(QLatin1String("can_chat"), !thread.closed && (admin || replied));
    return object;
}

void DemoFeedback::seed(const QDateTime &now)
{
    // Both parts go back in time, so more hours means earlier: at(5, 20) is 140 hours before now
    // and at(5, 18) is 138, which puts the answer before the thanks.
    const auto at = [&now](int days, int hours) { return now.addDays(-days).addSecs(-hours * 3600); };
    // These ids have to match accounts the lookup knows; whether a demo thread counts as answered
    // depends on the roles found for 3 and 4.
    const int maria = 1;
    const int ruth = 3;
    const int daniel = 4;
    const int lukas = 5;
    const int natanael = 9;

    Thread &waiting = add(maria, QStringLiteral("Tombol absen tidak berfungsi"),
                          QStringLiteral("Saat saya menekan tombol Absen pada bacaan hari ini, tidak terjadi apa-apa. "
                                         "Sudah saya coba keluar dan masuk lagi, hasilnya sama."),
                          at(1, 3));
    waiting.imageNames << storeDemoPicture(QColor(0x1A, 0x2B, 0x4C))
                       << storeDemoPicture(QColor(0xD4, 0xAF, 0x37));

    Thread &replied = add(maria, QStringLiteral("Usul: mode gelap untuk bacaan"),
                          QStringLiteral("Bacaan malam hari terlalu terang. Mohon tambahkan pilihan mode gelap."),
                          at(6, 2));
    replied.messages << Message { ruth, QStringLiteral("Terima kasih usulannya! Mode gelap sudah ada di menu Tampilan."),
                                  {}, at(5, 20) }
                     << Message { maria, QStringLiteral("Wah, baru tahu. Terima kasih!"), {}, at(5, 18) };
    // Messages are appended directly here, which leaves lastActivityAt at the creation time, so it
    // is set by hand to the last message's time.
    replied.lastActivityAt = at(5, 18);

    Thread &closed = add(lukas, QStringLiteral("Notifikasi bacaan datang dua kali"),
                         QStringLiteral("Setiap pagi saya menerima dua notifikasi yang sama untuk bacaan harian."),
                         at(20, 5));
    closed.messages << Message { daniel, QStringLiteral("Bisa kirim tangkapan layar pengaturan notifikasinya?"), {},
                                 at(19, 1) }
                    << Message { lukas, QString(),
                                 storeDemoPicture(QColor(0x2E, 0x7D, 0x32)),
                                 at(18, 22) }
                    << Message { daniel, QStringLiteral("Sudah diperbaiki di versi terbaru. Kami tutup ya."), {},
                                 at(15, 3) };
    closed.closed = true;
    closed.lastActivityAt = at(15, 3);

    add(natanael,
        QStringLiteral("Permintaan fitur: ringkasan bacaan mingguan yang bisa dibagikan ke grup keluarga lewat WhatsApp"),
        QStringLiteral("Akan sangat membantu bila setiap Minggu ada ringkasan bacaan yang sudah diselesaikan, "
                       "lengkap dengan ayat favorit, yang bisa langsung dibagikan."),
        at(3, 7));

    // Closed without a message: the case in which toJson hides the chat from the sender.
    Thread &closedQuiet = add(lukas, QStringLiteral("Salah ketik di pengantar"),
                              QStringLiteral("Di kata pengantar hari ke-3 tertulis \"Tuahn\"."), at(40, 1));
    closedQuiet.closed = true;
    closedQuiet.lastActivityAt = at(38, 0);
}
