#pragma once

#include <QLoggingCategory>

/// Where the sign-in screens say which page they open and why ("[Auth]").
Q_DECLARE_LOGGING_CATEGORY(lcSignIn)
