package quorvane.engine.jni;

/**
 * A piece of the module's work posted to the host's interface thread: running it runs the native
 * task once and frees it.
 */
public final class NativeTask implements Runnable {
    private long mHandle;

    private NativeTask(long handle) {
        mHandle = handle;
    }

    @Override
    public synchronized void run() {
        long handle = mHandle;
        mHandle = 0;
        if (handle != 0) {
            nativeRun(handle);
        }
    }

    private static native void nativeRun(long handle);
}
