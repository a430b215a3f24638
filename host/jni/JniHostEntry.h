#pragma once
// The inbound side of the JNI seam: the native methods of the Java classes
// quorvane.engine.player.EnginePlayer (the host calls the module's entry methods through its
// sendHostMessage) and quorvane.engine.jni.NativeTask (posted work coming back to run).
//
// Attach registers the natives and makes `player` the one the host reaches; Detach must come
// before that player goes, after which calls from Java are refused (sendHostMessage answers
// false). The player outlives neither call; both run on any thread Java knows.

#include <jni.h>

namespace Quorvane::Engine {
class Player;
}

namespace Quorvane::Host {

class JniHostEntry
{
public:
    static bool Attach(JNIEnv* env, Engine::Player& player);
    static void Detach(JNIEnv* env);

private:
    static bool SetPlayer(JNIEnv* env, Engine::Player* player);
};

}  // namespace Quorvane::Host
