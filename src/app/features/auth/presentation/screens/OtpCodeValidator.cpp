#include "OtpCodeValidator.h"

#include "OtpScreenState.h"

QValidator::State OtpCodeValidator::validate(QString &input, int &position) const
{
    // The cursor stays after the same digits it followed.
    const int kept = int(OtpScreenState::codeDigits(input.left(position)).size());
    input = OtpScreenState::codeDigits(input);
    position = std::min(kept, int(input.size()));
    return Acceptable;
}
