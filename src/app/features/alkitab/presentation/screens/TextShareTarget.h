#pragma once

#include <QString>

/// Where the reader hands a text to share. The desktop has no share sheet
/// of its own: the app's target puts the text on the clipboard.
class TextShareTarget
{
public:
    virtual ~TextShareTarget() = default;
    virtual void share(const QString &text) = 0;
};
