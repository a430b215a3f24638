package quorvane.testhost;

import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.TimeUnit;

/** An activity stand-in: runOnUiThread runs the work in order on its own "interface" thread. */
public final class TestActivity {
    private final ExecutorService mInterface =
            Executors.newSingleThreadExecutor(work -> new Thread(work, "interface"));

    public void runOnUiThread(Runnable work) {
        mInterface.execute(work);
    }

    public void finish() throws InterruptedException {
        mInterface.shutdown();
        mInterface.awaitTermination(10, TimeUnit.SECONDS);
    }

    @Override
    public String toString() {
        return "activity";
    }
}
