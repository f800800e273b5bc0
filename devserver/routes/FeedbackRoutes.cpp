/*
 * Serves feedback threads with their messages and pictures from one DemoFeedback object, which is
 * created and seeded at registration and kept alive by the handlers that share it. Handlers for a
 * single thread first pass through one visibility check that yields either the thread or a ready
 * refusal, then apply their own rules and change the thread in place. Uploads are cut out of the
 * multipart body, checked by size and leading bytes, stored, and later fetched by name through a
 * public route.
 */
#include "Routes.h"

#include "DemoFeedback.h"
#include "DevServer.h"

#include <QJsonArray>

#include <memory>
#include <variant>

namespace {

// One part of a multipart body. The present flag tells a field that was sent empty from one that
// was not sent at all, since bytes is empty in both cases.
struct FilePart
{
    bool present = false;
    QByteArray headers;
    QByteArray bytes;
};

// The multipart field `name` with its part headers; not present when the
// body holds no such field.
FilePart multipartPart(const ApiRequest &request, const QByteArray &name)
{
    const QByteArray type = request.header("content-type");
    const qsizetype at = type.indexOf("boundary=");
    if (!type.startsWith("multipart/form-data") || at < 0)
        return {};
    // The value begins 9 bytes on, just past "boundary=". Quotes may surround it in the header but
    // do not occur in the body's delimiter lines, so they are stripped before searching.
    QByteArray boundary = type.mid(at + 9);
    if (boundary.startsWith('"') && boundary.endsWith('"'))
        boundary = boundary.mid(1, boundary.size() - 2);
    const QByteArray delimiter = "--" + boundary;
    qsizetype from = request.body.indexOf(delimiter);
    // At the top of each round, from points at the first dash of a delimiter. The loop is left by
    // a return once it has begun; the condition fails only when the body holds no delimiter.
    while (from >= 0) {
        // The 2 skips the line break after the delimiter: with "--XY" at 0 the headers start at 6.
        // At the closing "--XY--" it skips the two dashes instead, and then no blank line follows
        // and the search ends empty-handed.
        const qsizetype headerStart = from + delimiter.size() + 2;
        const qsizetype headerEnd = request.body.indexOf("\r\n\r\n", headerStart);
        if (headerEnd < 0)
            return {};
        // The line break before the next delimiter belongs to the delimiter, not to the content,
        // so it is part of the search text and stays out of the returned bytes.
        const qsizetype next = request.body.indexOf("\r\n" + delimiter, headerEnd);
        if (next < 0)
            return {};
        const QByteArray headers = request.body.mid(headerStart, headerEnd - headerStart);
        if (headers.contains("name=\"" + name + "\""))
            return { true, headers, request.body.mid(headerEnd + 4, next - headerEnd - 4) };
        // Steps over the line break only, so that the next round starts on the delimiter itself.
        from = next + 2;
    }
    return {};
}

// The picture's kind from its first bytes; empty when it is none of the
// kinds the service takes.
QString pictureExtension(const QByteArray &bytes)
{
    // Neither the file name nor the content type sent by the client is consulted. The result also
    // becomes the stored picture's extension, from which the download route derives its content
    // type.
    if (bytes.startsWith("\x89PNG\r\n\x1a\n"))
        return QStringLiteral("png");
    if (bytes.startsWith("\xff\xd8\xff"))
        return QStringLiteral("jpg");
    if (bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a"))
        return QStringLiteral("gif");
    // RIFF is a container shared with other formats such as WAV. Bytes 4 to 7 hold a size that
    // varies, so the format name is compared separately at offset 8.
    if (bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WEBP")
        return QStringLiteral("webp");
    return {};
}

// The message is sent twice, as the overall text and in the list under the field's name, so a
// client can show it in either place.
ApiReply invalid(const QString &field, const QString &message)
{
    return ApiReply::error(422, message, QStringLiteral("validation_failed"),
                           QJsonObject { { field, QJsonArray { message } } });
}

ApiReply notFound()
{
    return ApiReply::error(404, QStringLiteral("Kritik & saran tidak ditemukan."), QStringLiteral("not_found"));
}

// A picture part checked for size and kind; the refusal when it fails.
std::optional<ApiReply> checkPicture(const FilePart &part)
{
    // Size comes first, so a large file of a wrong kind is answered with 413, not 422. A file of
    // exactly the maximum size passes.
    if (part.bytes.size() > DemoFeedback::maxImageBytes)
        return ApiReply::error(413, QStringLiteral("Ukuran gambar maksimal 2 MB."), QStringLiteral("payload_too_large"));
    if (part.bytes.isEmpty() || pictureExtension(part.bytes).isEmpty())
        return invalid(QStringLiteral("image"), QStringLiteral("File harus berupa gambar (JPG, PNG, GIF, WEBP)."));
    return std::nullopt;
}

} // namespace

// Feedback threads: every signed-in user sends threads and sees his own;
// admins and developers see every thread (scope "all"), answer it, and
// close or reopen it. The sender may post once an admin has answered, and
// nobody posts to a closed thread. Another user's thread is not found.
void registerFeedbackRoutes(DevServer &server)
{
    DemoStore &store = server.store();
    auto feedback = std::make_shared<DemoFeedback>();
    feedback->seed(QDateTime::currentDateTimeUtc());
    // Looks a user up at the moment an answer is built, so threads need to carry ids only and show
    // the user's current data.
    const DemoFeedback::UserLookup users = [&store](int id) { return store.userById(id); };

    // Picture addresses are built from the request's own Host header, so they point to the host
    // and port under which the client reached the server.
    const auto imageBase = [](const ApiRequest &request) {
        const QByteArray host = request.header("host");
        return QStringLiteral("http://%1%2/feedback-images/").arg(QString::fromLatin1(host), DevServer::apiPrefix);
    };
    // The thread the caller may see, or the refusal.
    const auto visibleThread = [feedback](const ApiRequest &request) -> std::variant<DemoFeedback::Thread *, ApiReply> {
        bool ok = false;
        const int id = request.param(QStringLiteral("id")).toInt(&ok);
        // A text that is no number gives a null thread, just as an unknown id does, and both end
        // in the same 404 as a thread the caller may not see. Clients cannot tell these cases
        // apart.
        DemoFeedback::Thread *thread = ok ? feedback->thread(id) : nullptr;
        if (!thread || (thread->userId != request.user->id && !DemoFeedback::isAdmin(*request.user)))
            return notFound();
        return thread;
    };

    server.route("GET", QStringLiteral("/feedbacks"), [feedback, users, imageBase](ApiRequest &request) {
        const QString scope = request.query.queryItemValue(QStringLiteral("scope"));
        if (!scope.isEmpty() && scope != QLatin1String("all") && scope != QLatin1String("mine"))
            return invalid(QStringLiteral("scope"), QStringLiteral("Scope harus all atau mine."));
        // An empty scope acts like "mine", for admins too: they get other users' threads only by
        // asking for "all".
        const bool all = scope == QLatin1String("all");
        if (all && !DemoFeedback::isAdmin(*request.user))
            return ApiReply::forbidden();
        // Sorting works on a local list and leaves the stored order alone. Latest activity comes
        // first, and the stable sort keeps threads with equal times in their stored order.
        QList<DemoFeedback::Thread> threads = feedback->threads();
        std::stable_sort(threads.begin(), threads.end(), [](const auto &a, const auto &b) {
            return a.lastActivityAt > b.lastActivityAt;
        });
        QJsonArray list;
        for (const DemoFeedback::Thread &thread : std::as_const(threads)) {
            if (all || thread.userId == request.user->id)
                list.append(DemoFeedback::toJson(thread, *request.user, users, imageBase(request), false));
        }
        return ApiReply::ok(list);
    });

    server.route("GET", QStringLiteral("/feedbacks/{id}"), [users, imageBase, visibleThread](ApiRequest &request) {
        const auto found = visibleThread(request);
        if (const ApiReply *refusal = std::get_if<ApiReply>(&found))
            return *refusal;
        const DemoFeedback::Thread *thread = std::get<DemoFeedback::Thread *>(found);
        return ApiReply::ok(DemoFeedback::toJson(*thread, *request.user, users, imageBase(request), true));
    });

    server.route("POST", QStringLiteral("/feedbacks"), [feedback, users, imageBase](ApiRequest &request) {
        const QJsonObject input = request.json();
        // Trimming comes before the checks, so a title of blanks counts as missing. The limits
        // count UTF-16 units, in which an emoji often takes two.
        const QString title = input.value(QLatin1String("title")).toString().trimmed();
        const QString description = input.value(QLatin1String("description")).toString().trimmed();
        if (title.isEmpty())
            return invalid(QStringLiteral("title"), QStringLiteral("Judul wajib diisi."));
        if (title.size() > 150)
            return invalid(QStringLiteral("title"), QStringLiteral("Judul maksimal 150 karakter."));
        if (description.isEmpty())
            return invalid(QStringLiteral("description"), QStringLiteral("Penjelasan wajib diisi."));
        if (description.size() > 5000)
            return invalid(QStringLiteral("description"), QStringLiteral("Penjelasan maksimal 5000 karakter."));
        const DemoFeedback::Thread &thread
                = feedback->add(request.user->id, title, description, QDateTime::currentDateTimeUtc());
        return ApiReply::ok(DemoFeedback::toJson(thread, *request.user, users, imageBase(request), true),
                            QStringLiteral("Kritik & saran terkirim."), 201);
    });

    // Screenshots: only the sender adds them, at most five per thread.
    server.route("POST", QStringLiteral("/feedbacks/{id}/images"),
                 [feedback, users, imageBase, visibleThread](ApiRequest &request) {
        const auto found = visibleThread(request);
        if (const ApiReply *refusal = std::get_if<ApiReply>(&found))
            return *refusal;
        DemoFeedback::Thread *thread = std::get<DemoFeedback::Thread *>(found);
        // visibleThread() also lets admins through to other users' threads, so ownership needs its
        // own test here.
        if (thread->userId != request.user->id)
            return ApiReply::forbidden();
        const FilePart part = multipartPart(request, "image");
        if (!part.present)
            return invalid(QStringLiteral("image"), QStringLiteral("Gambar wajib diunggah."));
        // Every check runs before storeImage(), so a refused upload leaves no picture behind.
        // Passing this one also guarantees that pictureExtension() returns a non-empty extension
        // below.
        if (auto refused = checkPicture(part))
            return *refused;
        // The count is taken before adding, hence "at least": with four pictures a fifth is
        // accepted, with five the next is refused.
        if (thread->imageNames.size() >= DemoFeedback::maxImagesPerThread)
            return invalid(QStringLiteral("image"), QStringLiteral("Maksimal 5 gambar."));
        thread->imageNames.append(feedback->storeImage(part.bytes, pictureExtension(part.bytes)));
        return ApiReply::ok(DemoFeedback::toJson(*thread, *request.user, users, imageBase(request), true),
                            QStringLiteral("Gambar diunggah."), 201);
    });

    server.route("POST", QStringLiteral("/feedbacks/{id}/messages"),
                 [feedback, users, imageBase, visibleThread](ApiRequest &request) {
        const auto found = visibleThread(request);
        if (const ApiReply *refusal = std::get_if<ApiReply>(&found))
            return *refusal;
        DemoFeedback::Thread *thread = std::get<DemoFeedback::Thread *>(found);
        // Closing outranks the rest and silences admins too. In an open thread an admin may write
        // at once, while the sender waits until hasAdminReply() holds.
        const bool canChat = !thread->closed
                             && (DemoFeedback::isAdmin(*request.user) || DemoFeedback::hasAdminReply(*thread, users));
        if (!canChat)
            return ApiReply::error(403, thread->closed ? QStringLiteral("Kritik & saran ini sudah ditutup.")
                                                       : QStringLiteral("Menunggu tanggapan admin."),
                                   QStringLiteral("chat_not_allowed"));
        // A missing part has empty bytes, so an absent and a blank text are treated alike, and a
        // picture alone is enough. Both parts are read from multipart data; a JSON body yields
        // neither and gets the 422 below.
        const QString content = QString::fromUtf8(multipartPart(request, "content").bytes).trimmed();
        const FilePart picture = multipartPart(request, "image");
        if (content.isEmpty() && !picture.present)
            return invalid(QStringLiteral("content"), QStringLiteral("Pesan atau gambar wajib diisi."));
        if (content.size() > 5000)
            return invalid(QStringLiteral("content"), QStringLiteral("Pesan maksimal 5000 karakter."));
        // Stays empty for a message without a picture. The text has passed its length check by
        // now, so an overlong message does not leave a stored picture without an owner.
        QString imageName;
        if (picture.present) {
            if (auto refused = checkPicture(picture))
                return *refused;
            imageName = feedback->storeImage(picture.bytes, pictureExtension(picture.bytes));
        }
        // Read once, so the new message and the thread's last activity carry exactly the same
        // time.
        const QDateTime now = QDateTime::currentDateTimeUtc();
        thread->messages.append(DemoFeedback::Message { request.user->id, content, imageName, now });
        thread->lastActivityAt = now;
        // Rendering the whole thread gives the new message the same form as in the thread view. It
        // is picked as the last entry, which relies on toJson() keeping the messages in the order
        // they were appended.
        const QJsonObject view = DemoFeedback::toJson(*thread, *request.user, users, imageBase(request), true);
        return ApiReply::ok(view.value(QLatin1String("messages")).toArray().last(), QStringLiteral("Pesan terkirim."),
                            201);
    });

    // Registers two routes with one handler. The flag must be captured by value, because the loop
    // variable is gone when a request arrives. Closing a closed thread succeeds again and only
    // renews its activity time.
    for (const bool closing : { true, false }) {
        const QString pattern = closing ? QStringLiteral("/feedbacks/{id}/close") : QStringLiteral("/feedbacks/{id}/reopen");
        server.route("POST", pattern, QStringList { QStringLiteral("admin"), QStringLiteral("developer") },
                     [closing, users, imageBase, visibleThread](ApiRequest &request) {
            const auto found = visibleThread(request);
            if (const ApiReply *refusal = std::get_if<ApiReply>(&found))
                return *refusal;
            DemoFeedback::Thread *thread = std::get<DemoFeedback::Thread *>(found);
            thread->closed = closing;
            // Counts as activity, so closing or reopening moves the thread to the top of the
            // sorted list.
            thread->lastActivityAt = QDateTime::currentDateTimeUtc();
            return ApiReply::ok(DemoFeedback::toJson(*thread, *request.user, users, imageBase(request), true),
                                closing ? QStringLiteral("Kritik & saran ditutup.") : QStringLiteral("Kritik & saran dibuka kembali."));
        });
    }

    // The pictures themselves, by the name an upload was given; the names
    // are random, like the signed addresses of the real storage.
    server.route("GET", QStringLiteral("/feedback-images/{name}"), DevServer::Access::Public,
                 [feedback](ApiRequest &request) {
        // The route is public, so this handler must not rely on request.user; knowing the name is
        // all a caller needs.
        const std::optional<QByteArray> bytes = feedback->image(request.param(QStringLiteral("name")));
        if (!bytes)
            return ApiReply::error(404, QStringLiteral("Gambar tidak ditemukan."), QStringLiteral("not_found"));
        const QString name = request.param(QStringLiteral("name"));
        // Of the four extensions pictureExtension() can give, only "jpg" is left after these
        // tests, so it serves as the fallback.
        const QByteArray type = name.endsWith(QLatin1String(".png"))    ? QByteArrayLiteral("image/png")
                                : name.endsWith(QLatin1String(".gif"))  ? QByteArrayLiteral("image/gif")
                                : name.endsWith(QLatin1String(".webp")) ? QByteArrayLiteral("image/webp")
                                                                        : QByteArrayLiteral("image/jpeg");
        return ApiReply::file(*bytes, type);
    });
}
