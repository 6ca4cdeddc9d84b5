package hotel.platform;

import android.app.Activity;
import android.os.Bundle;
import org.libsdl.app.SDLActivity;

/** The game's Android activity: SDL's, plus the running instance that the native toast code reads. */
public class HotelActivity extends SDLActivity {
    public static volatile Activity currentActivity;

    @Override
    protected void onCreate(Bundle savedInstanceState) {
        super.onCreate(savedInstanceState);
        currentActivity = this;
    }

    @Override
    protected void onDestroy() {
        if (currentActivity == this) currentActivity = null;
        super.onDestroy();
    }
}
