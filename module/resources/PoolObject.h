#pragma once
// The marker the cell pools put on every instance they manage: the pool's name and whether the
// instance rests in the pool now (the marker's pool name and pooled flag).

#include "engine/ui/PoolMarker.h"

class PoolObject : public Quorvane::Engine::PoolMarker
{
public:
    const std::string& poolName() const { return GetPoolName(); }
    bool isPooled() const { return IsPooled(); }
};
