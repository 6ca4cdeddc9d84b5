package doubles;

import java.util.ArrayList;
import java.util.List;

/** A stand-in for Android's UI thread: runnables wait until the test lets a thread named "ui" run them. */
public final class UiThread {
    private static final List<Runnable> queue = new ArrayList<>();

    private UiThread() {}

    public static synchronized void post(Runnable r) {
        queue.add(r);
    }

    /** Runs what waits, in order, on a fresh "ui" thread; returns how many ran. */
    public static int runAll() throws InterruptedException {
        final List<Runnable> batch;
        synchronized (UiThread.class) {
            batch = new ArrayList<>(queue);
            queue.clear();
        }
        Thread ui = new Thread(() -> batch.forEach(Runnable::run), "ui");
        ui.start();
        ui.join();
        return batch.size();
    }
}
