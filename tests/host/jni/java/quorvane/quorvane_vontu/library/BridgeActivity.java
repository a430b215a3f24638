package quorvane.quorvane_vontu.library;

import java.util.ArrayList;
import java.util.List;

/**
 * A host's bridge class for the tests: it offers the static methods the module calls and records
 * each call as "thread|method|argument|..." (null arguments as "null").
 */
public final class BridgeActivity {
    private static final List<String> sCalls = new ArrayList<>();

    private BridgeActivity() {}

    public static void launchMainFragment(Object activity, String fragment) {
        record("launchMainFragment", activity, fragment);
    }

    public static void hideZentilFragment(Object activity, String fragment, String mode) {
        record("hideZentilFragment", activity, fragment, mode);
    }

    public static void hideZentilFragment(Object activity, String fragment) {
        record("hideZentilFragment", activity, fragment);
    }

    public static void hideActionBar(Object activity, String hide) {
        record("hideActionBar", activity, hide);
    }

    public static void saveEditPoint(Object activity, String markers) {
        record("saveEditPoint", activity, markers);
    }

    public static void sucSaveWebPhoto(String path) {
        record("sucSaveWebPhoto", path);
    }

    public static void sendEventToListener(String event) {
        record("sendEventToListener", event);
    }

    /** Waits up to `millis` for at least `count` calls; returns every call so far. */
    public static String[] waitForCalls(int count, long millis) throws InterruptedException {
        long end = System.currentTimeMillis() + millis;
        synchronized (sCalls) {
            while (sCalls.size() < count && System.currentTimeMillis() < end) {
                sCalls.wait(Math.max(1, end - System.currentTimeMillis()));
            }
            return sCalls.toArray(new String[0]);
        }
    }

    private static void record(String method, Object... arguments) {
        StringBuilder line = new StringBuilder(Thread.currentThread().getName()).append('|').append(method);
        for (Object argument : arguments) {
            line.append('|').append(argument);
        }
        synchronized (sCalls) {
            sCalls.add(line.toString());
            sCalls.notifyAll();
        }
    }
}
