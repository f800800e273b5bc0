list(APPEND APP_SOURCES
    features/menu_bacaan/data/MenuAdminRequest.h features/menu_bacaan/data/MenuAdminRequest.cpp
)
