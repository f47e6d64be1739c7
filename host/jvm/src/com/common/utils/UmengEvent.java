package com.common.utils;

import java.util.ArrayList;
import java.util.List;

/** The analytics event channel: every event is recorded as "id label value". */
public final class UmengEvent {
    private static final List<String> EVENTS = new ArrayList<>();

    private UmengEvent() {}

    /** Every event so far. */
    public static synchronized List<String> events() { return new ArrayList<>(EVENTS); }

    public static synchronized int onEvent(String id, String label, int value) {
        EVENTS.add(id + " " + label + " " + value);
        return 0;
    }
}
