/*
 * Gives the exported C function an empty body, leaving the registrar unused.
 */
#include "FirebaseCoreRegistration.h"

void FirebaseCorePluginRegisterWithEngine(OrveliaPluginRegistrarRef)
{
}
