#pragma once

#include "HttpClient.h"

/// The client a screen or feature builds for itself: the service's base URL,
/// 30 s time-outs, JSON headers, every status below 500 a reply. It adds no
/// token: the caller sends "Authorization" with each request that needs it.
class ScreenHttpClient : public HttpClient
{
public:
    ScreenHttpClient();

    /// The WhatsApp-verification client: 20 s time-outs; its caller sets
    /// "X-App-Version" on the default headers before each call.
    static ScreenHttpClient forWaVerify();
    /// The feedback client: only "Accept" by default; 30 s to connect, 60 s to receive.
    static ScreenHttpClient forFeedback();
    /// The system-parameter client: only "Accept" by default.
    static ScreenHttpClient forSystemParameters();
    /// The device-activity and temporary-password clients: no time-outs,
    /// "Accept" and the bearer token read just before.
    static ScreenHttpClient withBearerToken(const QString &token);
};
