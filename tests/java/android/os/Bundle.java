package android.os;

/** Test double of Android's saved state. */
public final class Bundle {}
