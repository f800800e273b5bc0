list(APPEND APP_SOURCES
    features/auth/data/ApiEnvelope.h features/auth/data/ApiEnvelope.cpp
    features/auth/data/AuthApiException.h
    features/auth/data/AuthRemoteDataSource.h features/auth/data/AuthRemoteDataSource.cpp
    features/auth/data/AuthRepository.h features/auth/data/AuthRepository.cpp
    features/auth/data/AuthTokenStorage.h features/auth/data/AuthTokenStorage.cpp
    features/auth/data/UserInfo.h features/auth/data/UserInfo.cpp
    features/auth/data/VerifyOtpResult.h features/auth/data/VerifyOtpResult.cpp
)
# Verification by WhatsApp message.
list(APPEND APP_SOURCES
    features/auth/data/DeviceIdService.h features/auth/data/DeviceIdService.cpp
    features/auth/data/WaVerifyApi.h features/auth/data/WaVerifyApi.cpp
    features/auth/data/WaVerifyInfo.h features/auth/data/WaVerifyInfo.cpp
    features/auth/data/WaVerifyPurpose.h
)
# The account screens' own calls.
list(APPEND APP_SOURCES features/auth/data/AccountCall.h features/auth/data/AccountCall.cpp)
list(APPEND APP_SOURCES features/auth/data/StoredTokenCall.h features/auth/data/StoredTokenCall.cpp)
list(APPEND APP_SOURCES features/auth/data/PasswordRules.h features/auth/data/PasswordRules.cpp)
