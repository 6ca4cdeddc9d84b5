package android.content;

/** Test double of Android's context. */
public class Context {}
