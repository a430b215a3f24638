package quorvane.testhost;

import quorvane.engine.player.EnginePlayer;

/** The host application's side of the tests: it installs its activity and calls entry methods. */
public final class TestHost {
    private static TestActivity sActivity;

    private TestHost() {}

    public static void start() {
        sActivity = new TestActivity();
        EnginePlayer.currentActivity = sActivity;
    }

    /** Calls an entry method from a thread of the host's own, as a host app would. */
    public static boolean call(String objectName, String method, String argument) throws InterruptedException {
        boolean[] sent = new boolean[1];
        Thread caller = new Thread(() -> sent[0] = EnginePlayer.sendHostMessage(objectName, method, argument), "host");
        caller.start();
        caller.join();
        return sent[0];
    }

    public static void stop() throws InterruptedException {
        if (sActivity != null) {
            sActivity.finish();
        }
    }
}
