#pragma once

#include "HttpClient.h"

/// The client of the account and scripture data sources: the base options
/// of `ScreenHttpClient`, with statuses 200 to 499 as replies.
class DataSourceHttpClient : public HttpClient
{
public:
    DataSourceHttpClient();
};
