package quorvane.engine.player;

/**
 * The engine's player class as the Java side sees it: the host stores its running activity in
 * {@link #currentActivity}, and calls the module's entry methods through {@link #sendHostMessage}.
 * The calls are queued and delivered on the module's own thread between two frames.
 */
public final class EnginePlayer {
    /** The running activity; the module posts its calls to the host through its runOnUiThread. */
    public static volatile Object currentActivity;

    /** The native player the entry methods reach; 0 while no module runs. Set by the module. */
    private static volatile long sNativePlayer;

    private EnginePlayer() {}

    /**
     * Calls the entry method {@code method} of the scene object {@code objectName} with one text
     * argument. Safe from any thread; returns false when no module is running.
     */
    public static boolean sendHostMessage(String objectName, String method, String argument) {
        long player = sNativePlayer;
        if (player == 0) {
            return false;
        }
        return nativeSendHostMessage(player, objectName, method, argument);
    }

    private static native boolean nativeSendHostMessage(
            long player, String objectName, String method, String argument);
}
