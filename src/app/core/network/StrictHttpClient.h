#pragma once

#include "HttpClient.h"

/// A client whose only replies are 2xx statuses; every other status fails.
/// Its other options are those of the variant that builds it.
class StrictHttpClient : public HttpClient
{
public:
    explicit StrictHttpClient(HttpClientOptions options = {});

    /// Reading-menu pages: no base URL, time-outs or default headers; each
    /// request names its full URL and sends its own headers.
    static StrictHttpClient forReadingMenu();
    /// Reading detail, opening and attendance: the base URL only.
    static StrictHttpClient forReadingDetail();
    /// Device heartbeat and device logout: 15 s time-outs, bearer token and "Accept".
    static StrictHttpClient forDeviceActivity(const QString &token);
    /// Revocation of the session at sign-out: 5 s time-outs, bearer token,
    /// "Accept" and "Content-Type" JSON.
    static StrictHttpClient forSessionRevocation(const QString &token);
    /// Tutorial downloads: 15 s to connect, 300 s of silence at most while
    /// receiving, only "Accept", pinned.
    static StrictHttpClient forTutorialDownload();
};
