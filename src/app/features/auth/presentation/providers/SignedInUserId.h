#pragma once

#include <QCoroTask>
#include <QString>

/// The signed-in user's account id, also after a session restored at start:
/// the id of the last sign-in of this run when there is one, otherwise the
/// "id" of GET "/user" with the stored token. Empty when neither answers.
QCoro::Task<QString> signedInUserId();
