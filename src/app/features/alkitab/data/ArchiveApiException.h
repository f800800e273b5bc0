#pragma once

#include "core/utils/MessageException.h"

/// The failure of an archive or search call: a message ready to show. Its text form
/// (`what`) is that message.
class ArchiveApiException : public MessageException
{
public:
    using MessageException::MessageException;
};
