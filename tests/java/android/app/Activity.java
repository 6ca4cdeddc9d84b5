package android.app;

import android.content.Context;
import doubles.Calls;
import doubles.UiThread;

/** Test double of Android's activity: records its calls and queues runnables for the stand-in UI thread. */
public class Activity extends Context {
    public static final Context applicationContext = new Context();

    public Context getApplicationContext() {
        Calls.add("getApplicationContext");
        return applicationContext;
    }

    public final void runOnUiThread(Runnable action) {
        Calls.add("runOnUiThread");
        UiThread.post(action);
    }
}
