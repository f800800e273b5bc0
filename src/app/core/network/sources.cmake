list(APPEND APP_SOURCES
    core/network/ApiClientProvider.h core/network/ApiClientProvider.cpp
    core/network/DataSourceHttpClient.h
    core/network/HttpClient.h core/network/HttpClient.cpp
    core/network/HttpConfigurations.cpp
    core/network/HttpHeaders.h core/network/HttpHeaders.cpp
    core/network/HttpResult.h core/network/HttpResult.cpp
    core/network/JsonBody.h core/network/JsonBody.cpp
    core/network/NetworkAccess.h core/network/NetworkAccess.cpp
    core/network/PathSegment.h core/network/PathSegment.cpp
    core/network/PinnedNetworkAccess.h core/network/PinnedNetworkAccess.cpp
    core/network/ScreenHttpClient.h
    core/network/SecureHttpClient.h core/network/SecureHttpClient.cpp
    core/network/StrictHttpClient.h
)
