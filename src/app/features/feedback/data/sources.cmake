list(APPEND APP_SOURCES
    features/feedback/data/FeedbackApi.h features/feedback/data/FeedbackApi.cpp
    features/feedback/data/FeedbackException.h
)
