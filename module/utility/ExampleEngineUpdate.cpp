/*
 * Raises the counter by one per Update; nothing here resets it.
 */
#include "module/utility/ExampleEngineUpdate.h"

void ExampleEngineUpdate::Update() { ++i; }
