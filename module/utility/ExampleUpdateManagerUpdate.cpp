/*
 * Raises the counter by one per UpdateMe; nothing here resets it.
 */
#include "module/utility/ExampleUpdateManagerUpdate.h"

void ExampleUpdateManagerUpdate::UpdateMe() { ++i; }
