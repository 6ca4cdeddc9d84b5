package doubles;

import java.util.ArrayList;
import java.util.List;

/** What the doubles were asked, in order, from any thread. */
public final class Calls {
    private static final List<String> calls = new ArrayList<>();

    private Calls() {}

    public static synchronized void add(String call) {
        calls.add(call + " [" + Thread.currentThread().getName() + "]");
    }

    public static synchronized String[] take() {
        String[] out = calls.toArray(new String[0]);
        calls.clear();
        return out;
    }
}
