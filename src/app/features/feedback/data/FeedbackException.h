#pragma once

#include "core/utils/MessageException.h"

/// A failure of the feedback client: the service's message, the HTTP
/// client's description of a failed request, or a reply of the wrong shape.
class FeedbackException : public MessageException
{
public:
    using MessageException::MessageException;
};
