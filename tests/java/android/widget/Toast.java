package android.widget;

import android.app.Activity;
import android.content.Context;
import doubles.Calls;

/** Test double of Android's toast: records what it was made with and when it was shown. */
public final class Toast {
    public static int LENGTH_SHORT = 0;

    private final CharSequence text;

    private Toast(CharSequence text) {
        this.text = text;
    }

    public static Toast makeText(Context context, CharSequence text, int duration) {
        String from = context == Activity.applicationContext ? "application context" : "other context";
        Calls.add("makeText " + from + " '" + text + "' " + duration);
        return new Toast(text);
    }

    public void show() {
        Calls.add("show '" + text + "'");
    }
}
