#pragma once

#include "core/utils/MessageException.h"

/// The failure of a scripture call: a message ready to show. Its text form
/// (`what`) is that message.
class AlkitabApiException : public MessageException
{
public:
    using MessageException::MessageException;
};
