list(APPEND APP_SOURCES
    features/auth/data/ApiEnvelope.h features/auth/data/ApiEnvelope.cpp
    features/auth/data/AuthApiException.h
    features/auth/data/UserInfo.h features/auth/data/UserInfo.cpp
    features/auth/data/VerifyOtpResult.h features/auth/data/VerifyOtpResult.cpp
)
