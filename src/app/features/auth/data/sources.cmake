list(APPEND APP_SOURCES
    features/auth/data/ApiEnvelope.h features/auth/data/ApiEnvelope.cpp
    features/auth/data/AuthApiException.h
    features/auth/data/AuthRemoteDataSource.h features/auth/data/AuthRemoteDataSource.cpp
    features/auth/data/AuthRepository.h features/auth/data/AuthRepository.cpp
    features/auth/data/AuthTokenStorage.h features/auth/data/AuthTokenStorage.cpp
    features/auth/data/UserInfo.h features/auth/data/UserInfo.cpp
    features/auth/data/VerifyOtpResult.h features/auth/data/VerifyOtpResult.cpp
)
