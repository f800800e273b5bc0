#pragma once

#include <QString>

/// Why a number is being verified by WhatsApp message.
enum class WaVerifyPurpose {
    /// A number that is being registered.
    Register,
    /// A registered number whose password is forgotten.
    ResetPassword,
};

/// The wire form of `WaVerifyPurpose`.
namespace WaVerifyPurposeX {

/// "register" or "reset_password".
QString wireValue(WaVerifyPurpose purpose);
/// "reset_password" gives `ResetPassword`; any other text, and none, `Register`.
WaVerifyPurpose parse(const QString &text);

} // namespace WaVerifyPurposeX
