package doubles;

import hotel.platform.HotelActivity;

/** Starts and ends the game's activity as Android would. */
public final class Starter extends HotelActivity {
    private Starter() {}

    public static Object start() {
        Starter a = new Starter();
        a.onCreate(null);
        return a;
    }

    public static void end(Object activity) {
        ((Starter) activity).onDestroy();
    }
}
