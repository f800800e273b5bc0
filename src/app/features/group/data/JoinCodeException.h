#pragma once

#include "core/utils/MessageException.h"

/// The failure of a join-code request: one message, ready to show as it is.
class JoinCodeException : public MessageException
{
public:
    using MessageException::MessageException;
};
