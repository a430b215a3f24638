/*
 * Carries one back-mode value from the sender to the event's listeners; it is fixed at
 * construction and read back by value, with no setter.
 */
#pragma once
// Hands control back to the host.

#include "module/core/BaseEvent.h"
#include "module/core/NativeController.h"

class NotifyNativeModuleWindowStatusCommand : public Quorvane::Module::EventRelative::BaseEvent
{
public:
    explicit NotifyNativeModuleWindowStatusCommand(NativeController::AndroidBackMode backMode)
        : mBackMode(backMode)
    {
    }

    NativeController::AndroidBackMode BackMode() const { return mBackMode; }

private:
    NativeController::AndroidBackMode mBackMode;
};
