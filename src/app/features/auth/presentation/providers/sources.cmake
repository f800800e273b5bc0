list(APPEND APP_SOURCES
    features/auth/presentation/providers/AuthNotifier.h features/auth/presentation/providers/AuthNotifier.cpp
    features/auth/presentation/providers/AuthState.h
    features/auth/presentation/providers/CurrentUserRole.h features/auth/presentation/providers/CurrentUserRole.cpp
)
list(APPEND APP_SOURCES
    features/auth/presentation/providers/SignedInUserId.h features/auth/presentation/providers/SignedInUserId.cpp
)
