/*
 * Carries the hide flag as text, not bool, so a reader must compare its content.
 */
#pragma once
// Shows or hides the host's action bar.

#include <string>

#include "module/core/BaseEvent.h"

class NotifyNativeChangeBarStatusCommand : public Quorvane::Module::EventRelative::BaseEvent
{
public:
    explicit NotifyNativeChangeBarStatusCommand(std::string isHide) : mIsHide(std::move(isHide)) {}

    const std::string& IsHide() const { return mIsHide; }

private:
    std::string mIsHide;
};
