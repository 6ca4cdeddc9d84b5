package org.libsdl.app;

import android.app.Activity;
import android.os.Bundle;

/** Test double of SDL's activity. */
public class SDLActivity extends Activity {
    protected void onCreate(Bundle savedInstanceState) {}

    protected void onDestroy() {}
}
