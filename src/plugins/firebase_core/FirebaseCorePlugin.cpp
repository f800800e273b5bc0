/*
 * Defines a registration that ignores its registrar and does nothing.
 */
#include "FirebaseCorePlugin.h"

void FirebaseCorePluginRegisterWithRegistrar(PluginRegistrar *)
{
}
