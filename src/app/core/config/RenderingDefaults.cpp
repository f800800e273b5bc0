/*
 * Exports the atlas side for both dimensions, leaving alone a variable that is already set, even
 * to nothing.
 */
#include "RenderingDefaults.h"

#include <QtGlobal>

namespace RenderingDefaults {

void apply()
{
    const QByteArray side = QByteArray::number(atlasSide);
    for (const char *name : { "QSG_ATLAS_WIDTH", "QSG_ATLAS_HEIGHT" }) {
        if (!qEnvironmentVariableIsSet(name))
            qputenv(name, side);
    }
}

} // namespace RenderingDefaults
