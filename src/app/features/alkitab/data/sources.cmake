list(APPEND APP_SOURCES
    features/alkitab/data/AlkitabApiException.h
    features/alkitab/data/AlkitabRemoteDataSource.h features/alkitab/data/AlkitabRemoteDataSource.cpp
    features/alkitab/data/ArchiveApiException.h
    features/alkitab/data/ArchiveRecords.h features/alkitab/data/ArchiveRecords.cpp
    features/alkitab/data/ArchiveRemoteDataSource.h features/alkitab/data/ArchiveRemoteDataSource.cpp
    features/alkitab/data/ScriptureJson.h features/alkitab/data/ScriptureJson.cpp
    features/alkitab/data/ScriptureRecords.h features/alkitab/data/ScriptureRecords.cpp
    features/alkitab/data/ScriptureReply.h features/alkitab/data/ScriptureReply.cpp
)
