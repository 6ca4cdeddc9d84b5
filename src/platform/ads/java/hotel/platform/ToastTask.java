package hotel.platform;

/**
 * One toast request for the UI thread. It carries the activity and the text of its own request and hands
 * them back to the game's native code, so that nothing is shared with the game thread.
 */
public final class ToastTask implements Runnable {
    private final Object activity;
    private final byte[] text;

    public ToastTask(Object activity, byte[] text) {
        this.activity = activity;
        this.text = text;
    }

    @Override
    public void run() {
        show(activity, text);
    }

    private static native void show(Object activity, byte[] text);
}
