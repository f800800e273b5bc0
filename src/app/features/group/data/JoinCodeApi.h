#pragma once

#include "JoinCodeRecords.h"
#include "core/network/HttpClient.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QString>

#include <optional>

/// The join codes of groups: eight letters or digits that a member types,
/// or that arrive inside an invitation link; their preview and acceptance,
/// and a group's current code and its replacement.
///
/// Built with the app's shared client (`ApiClientProvider::shared()`), whose
/// options every request keeps: base URL, time-outs, pins, the stored bearer
/// token, and the sign-out path on a 401. Every call fails with
/// `JoinCodeException`.
class JoinCodeApi
{
public:
    static constexpr auto noConnectionText = "Tidak dapat terhubung ke server. Periksa koneksi internet.";
    static constexpr auto requestFailedText = "Permintaan gagal.";

    explicit JoinCodeApi(const HttpClient &client);

    /// GET "/join-codes/<code>".
    QCoro::Task<JoinCodePreview> preview(QString code) const;
    /// POST "/join-codes/<code>/accept"; the joined group's id, empty when
    /// the reply names none.
    QCoro::Task<QString> accept(QString code) const;
    /// GET "/groups/<id>/join-code".
    QCoro::Task<JoinCodeInfo> myCode(QString groupId) const;
    /// POST "/groups/<id>/join-code/regenerate": a new code; the old one
    /// stops working at once.
    QCoro::Task<JoinCodeInfo> regenerate(QString groupId) const;

    /// The code in a typed text or a link: the 8 or 9 characters after a
    /// final "join/" or "/j/" when the text ends so, else the whole text,
    /// with everything but letters and digits dropped and letters in upper
    /// case. Nothing unless exactly 8 remain. Never fails.
    static std::optional<QString> parse(const QString &text);

private:
    /// Runs the request and gives the reply's "data" object (empty when it
    /// has none) for a status below 400; otherwise throws with the server's
    /// message. No reply at all gives the no-connection text.
    QCoro::Task<QJsonObject> request(QByteArray method, QString path) const;

    HttpClient m_client;
};
