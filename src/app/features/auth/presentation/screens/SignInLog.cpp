#include "SignInLog.h"

// Info and above by default: the page changes of the sign-in flow are worth
// seeing on the console when a user reports a problem.
Q_LOGGING_CATEGORY(lcSignIn, "orvelia.auth.screens", QtInfoMsg)
